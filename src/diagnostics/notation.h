// The notations that students bring from their textbooks and editors, recognised in a problem
// file's lines and said again in the file's own notation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/name_hints.h"

namespace fdpreserve {

// The marker of a comment in other languages ("#", "//", "--" or "%") when `line` begins with one,
// after any blanks, followed by a blank or the line's end; empty otherwise. A problem file has no
// comments, so such a line is read as a scheme or a dependency.
std::string_view commentMarker(std::string_view line);

// A line written in another notation, and the line as the file's notation writes it.
struct Respelling {
    std::string notation;   // what the line does, for the message: "writes R(A,B,C) for a scheme"
    std::string corrected;  // the line in the file's notation
};

// A scheme line written as a relation or a set (R(A,B,C), {A,B,C}, R1 = {A,B,C}), or with its
// names separated by semicolons, full-width or ideographic commas, or blanks alone (A B C, when
// every piece is a name of the problem).
std::optional<Respelling> respelledSchemeLine(std::string_view line, NameHints& hints);

// A dependency line with a longer arrow (A-->B), braces around its sides, or names separated by
// semicolons, full-width or ideographic commas, or blanks alone.
std::optional<Respelling> respelledDependencyLine(std::string_view line, NameHints& hints);

}  // namespace fdpreserve
