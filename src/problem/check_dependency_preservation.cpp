// checkDependencyPreservation: the reading phase, then the verdict phase.
#include "problem/check_dependency_preservation.h"

#include "problem/verdict_input.h"
#include "reasoning/verdict.h"

namespace fdpreserve {

void checkDependencyPreservation(ProblemReader& reader, std::ostream& result, CheckPhase* phase) {
    CheckPhase unwatched = CheckPhase::reading;
    CheckPhase& current = phase != nullptr ? *phase : unwatched;
    current = CheckPhase::reading;
    // The result file needs the verdict alone: no names in name order, no names that no
    // dependency holds.
    const VerdictInput input = readVerdictInput(reader, result);
    current = CheckPhase::deciding;
    writeVerdict(input.decomposition, input.dependencies, result);
}

}  // namespace fdpreserve
