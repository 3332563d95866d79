// checkDependencyPreservation: the reading phase, then the verdict phase.
#include "problem/check_dependency_preservation.h"

#include "problem/problem.h"
#include "reasoning/verdict.h"

namespace fdpreserve {

void checkDependencyPreservation(ProblemReader& reader, std::ostream& result) {
    const Problem problem = readProblem(reader, &result);
    writeVerdict(problem.decomposition, problem.dependencies, result);
}

}  // namespace fdpreserve
