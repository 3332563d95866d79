// checkDocuments: the Markdown and LaTeX reports of one problem text held to what their readers
// need whatever the names.
#pragma once

#include <string>
#include <string_view>

namespace fdpreserve {

// Empty when the LaTeX report is plain ASCII with balanced braces and matched environments, and
// every row of every Markdown table has as many cell borders (pipes not escaped) as its header;
// else what is wrong.
std::string checkDocuments(std::string_view problemText);

}  // namespace fdpreserve
