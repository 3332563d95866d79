// escapedText: bytes written as a C++ string literal, for reports that become fixed test cases.
#pragma once

#include <string>
#include <string_view>

namespace fdpreserve {

// "A,B\n\r\000\377": printable ASCII as it is, line ends as \n and \r, every other byte as a
// three-digit octal escape, which (unlike \x) cannot swallow a digit that follows it.
std::string escapedText(std::string_view bytes);

}  // namespace fdpreserve
