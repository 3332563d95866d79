// checkCertificates: every explanation of a problem taken as a certificate of its verdict and
// checked by definition, with the slow closure over name sets.
#pragma once

#include <ostream>

#include "reference/name_set.h"
#include "reference/tool_problem.h"

namespace fdpreserve {

// Explains every dependency of `tool` (whose lists as name sets are `lists`) and checks:
// - the verdict agrees with preservesDependency;
// - each step: `from` is exactly what its scheme shares with the names reached before it, `adds`
//   exactly the scheme's names in the slow closure of `from` that were not reached, and not empty;
// - preserved: the steps reach rhs, none after rhs is reached, each adds a name that rhs or a later
//   step's `from` needs; none when rhs lies in lhs, and exactly one, with the first scheme that
//   holds lhs and rhs, when there is such a scheme;
// - not preserved: the steps reach `reached`, which holds lhs but not rhs and to which no scheme
//   adds a name (by the slow closure); `missing` is rhs less reached, `repair` lhs with missing;
// - every set ascending without repeats, and the same answers when asked again in reverse order.
// Writes one line per fault to `failures`. Costs a slow closure per step and per distinct share of
// a scheme with a set reached, so callers keep it to small problems.
void checkCertificates(const ToolProblem& tool, const NameProblem& lists, std::ostream& failures);

}  // namespace fdpreserve
