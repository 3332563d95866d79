// The assignment-mismatch warnings: each difference of an AgainstAccount at the place of the
// problem file that shows it.
#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "report/against_account.h"

namespace fdpreserve {

// Adds to `diagnostics` (in file order, as findDiagnostics gives them, and kept so; at one place
// the file's own warnings come first) a warning of kind assignmentMismatch per difference in
// `account`, the comparison of `file` (the problem file's bytes) with the assignment: a dependency
// that the assignment does not imply at its line, a name that the assignment lacks under its first
// appearance in the file, and what the file lacks (a name, a dependency that it does not imply) at
// line 1, column 1. Nothing when the account finds the two the same.
void addMismatchDiagnostics(const AgainstAccount& account, std::string_view file,
                            std::vector<Diagnostic>& diagnostics);

}  // namespace fdpreserve
