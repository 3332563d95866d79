// checkDependencyPreservation: the reading phase, then the verdict phase.
#include "problem/check_dependency_preservation.h"

#include "problem/problem.h"
#include "reasoning/verdict.h"

namespace fdpreserve {

void checkDependencyPreservation(ProblemReader& reader, std::ostream& result) {
    // Nothing in the result file depends on the order of the names, only on which are equal, so
    // they are not sorted: on a file of millions of distinct names that saves most of the run.
    const Problem problem = readProblem(reader, &result, NameOrder::asRead);
    writeVerdict(problem.decomposition, problem.dependencies, result);
}

}  // namespace fdpreserve
