// checkDiagnostics: the diagnostics of one problem text held to where they may point, and the
// report held to be the same with them and without them.
#pragma once

#include <string>
#include <string_view>

namespace fdpreserve {

// Empty when the diagnostics are those found with every scheme line checked, every diagnostic
// lies inside the file (a line of it, or line 1 of a file without lines; columns within the
// line's bytes, one past its end at most), they come in file order, each has a known kind and a
// message, the JSON report with them is the report without them and one more field, and it is
// the report of the problem read with an id for every name; else what is wrong.
std::string checkDiagnostics(std::string_view problemText);

}  // namespace fdpreserve
