// writeAgainstJson: the comparison with the assignment as the JSON report's last field.
#pragma once

#include <ostream>

#include "report/against_account.h"

namespace fdpreserve {

// Writes ,"against": {"assignment", "same", "missing_names", "extra_names",
// "not_implied_by_submission", "not_implied_by_assignment"}, each dependency {"line", "lhs", "rhs"}
// on a line of its own; names as every field of the report writes them (appendJsonNames).
void writeAgainstJson(const AgainstAccount& account, std::ostream& out);

}  // namespace fdpreserve
