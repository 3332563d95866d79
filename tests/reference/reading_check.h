// checkReadings: every reading of a problem file against the reading model.
#pragma once

#include <string>
#include <string_view>

#include "reference/name_set.h"

namespace fdpreserve {

// Reads `text` in each way the tool reads a file held in memory and compares the lists with
// `model`, the reading model's: the walk over the blocks with the names and sides cut by the
// reading rules, readProblem with each scheme's other names put back, and readVerdictInput, whose
// schemes keep only the names that dependencies hold. Empty when all agree, or else what differs.
std::string checkReadings(std::string_view text, const NameProblem& model);

}  // namespace fdpreserve
