// ProblemFile: the bytes of a problem file named on a command line, read whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/growing_array.h"

namespace fdpreserve {

// The path that names standard input, and how reports and messages name it.
inline constexpr std::string_view kStandardInputPath = "-";
inline constexpr std::string_view kStandardInputName = "<stdin>";

// Why a file gave no report: a kind for programs to tell apart ("cannot-open", "cannot-read"),
// and the sentence for people (the message on standard error, without the program's name), its
// path made printable.
struct FileTrouble {
    std::string_view kind;
    std::string message;
};

// Every byte of a file. Reports look into them, so they stay where they are while it lives.
struct ProblemFile {
    GrowingArray<char> bytes;

    std::string_view text() const { return {bytes.data(), bytes.size()}; }
};

// Reads the whole of `path` ("-": standard input), which messages call `what` ("problem file");
// or gives nothing, with `trouble` saying why. Past the line that ends the dependencies too,
// since the diagnostics show those lines.
std::optional<ProblemFile> readProblemFile(std::string_view path, std::string_view what,
                                           FileTrouble& trouble);

}  // namespace fdpreserve
