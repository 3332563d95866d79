// readProblem: the reading phase, then the names numbered in name order.
#include "problem/problem.h"

#include <string_view>
#include <vector>

#include "problem/reading_phase.h"

namespace fdpreserve {

Problem readProblem(ProblemReader& reader, std::ostream* echo) {
    std::ostream nowhere(nullptr);
    std::ostream& transcript = echo != nullptr ? *echo : nowhere;
    Problem problem;
    std::string_view line;
    readDecomposition(reader, transcript, line, problem.names, problem.decomposition);
    readDependencyList(reader, transcript, line, problem.names, problem.dependencies);
    // Names got their ids in order of appearance; from here on ids follow name order.
    const std::vector<AttributeId> newIdOf = problem.names.sortByName();
    problem.decomposition.renumber(newIdOf);
    problem.dependencies.renumber(newIdOf);
    return problem;
}

}  // namespace fdpreserve
