// writeAgainstText: the comparison with the assignment, the text report's last block.
#pragma once

#include <ostream>
#include <string_view>

#include "report/against_account.h"

namespace fdpreserve {

// Writes an empty line, then "against ASSIGNMENT: the same relation and equivalent dependencies",
// or "against ASSIGNMENT: not the assignment's problem" and a line per difference:
//   "  names missing: {D,E}", "  names extra: {F}",
//   "  not implied by FILE: B->D (line 5 of ASSIGNMENT)" for each of the assignment's
//   dependencies that FILE's do not imply, and
//   "  not implied by ASSIGNMENT: A->E (line 6 of FILE)" for each of FILE's that the
//   assignment's do not imply.
// `fileName` is the problem file's name as the report shows it; both names go through printable(),
// and names are shown as the text report shows them (shown_names.h).
void writeAgainstText(std::string_view fileName, const AgainstAccount& account, std::ostream& out);

}  // namespace fdpreserve
