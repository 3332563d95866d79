// A plain model of the reading phase, kept apart from the real reader so that each checks the
// other: it takes the bytes one at a time into a std::string and keeps every name as a string.
#pragma once

#include <string>
#include <string_view>

#include "reference/name_set.h"

namespace fdpreserve {

struct ModelReading {
    std::string transcript;  // one line per read attempt, each followed by a line feed
    NameProblem problem;
};

// The pieces of `text` cut at every comma; the empty text is the one empty name.
NameSet modelParseAttributeList(std::string_view text);

// Reads `bytes` as a problem file: the scheme block up to an empty line or a failed read attempt,
// then the dependency block the same way, each line cut at its first "->". Every read attempt adds
// the current line to the transcript; a failed one repeats what the line still holds.
ModelReading modelReadProblem(std::string_view bytes);

}  // namespace fdpreserve
