// writeTextDiagnostics: the diagnostics of a problem file as compilers print theirs.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"

namespace fdpreserve {

// Writes each diagnostic as "FILE:LINE:COLUMN: warning: MESSAGE [KIND]", the source line from
// `file` (the problem file's bytes), a caret line that marks the range under it, and
// "  hint: HINT" where there is one, so that editors and CI logs jump to the place. The file name,
// the line, the message and the hint go through printable(), and the carets count the columns
// that the escaped line takes on a terminal, so they stand under their bytes.
void writeTextDiagnostics(std::string_view fileName, std::string_view file,
                          const std::vector<Diagnostic>& diagnostics, std::ostream& out);

// The other places of a slip made at several, "also at 1:6, 2:3 and 5 more places": the first
// eight by line and column, the rest counted.
std::string otherPlaces(const Diagnostic& diagnostic);

}  // namespace fdpreserve
