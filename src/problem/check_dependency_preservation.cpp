// checkDependencyPreservation: the reading phase, then the verdict phase.
#include "problem/check_dependency_preservation.h"

#include "problem/problem.h"
#include "reasoning/verdict.h"

namespace fdpreserve {

void checkDependencyPreservation(ProblemReader& reader, std::ostream& result) {
    // The result file needs the verdict alone: no names in name order, no names that no
    // dependency holds.
    const Problem problem = readProblem(reader, &result, ReadFor::verdict);
    writeVerdict(problem.decomposition, problem.dependencies, result);
}

}  // namespace fdpreserve
