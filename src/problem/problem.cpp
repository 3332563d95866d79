// readProblem: the reading phase, then the names numbered for the purpose.
#include "problem/problem.h"

#include <string_view>
#include <vector>

#include "attributes/parse_attribute_list.h"
#include "attributes/parse_known_attribute_lines.h"
#include "problem/reading_phase.h"
#include "util/line_store.h"

namespace fdpreserve {
namespace {

void readForReport(ProblemReader& reader, std::ostream& transcript, Problem& problem) {
    std::string_view line;
    readDecomposition(reader, transcript, line, problem.names, problem.decomposition);
    readDependencyList(reader, transcript, line, problem.names, problem.dependencies);
    // Names got their ids in order of appearance; from here on ids follow name order.
    const std::vector<AttributeId> newIdOf = problem.names.sortByName();
    problem.decomposition.renumber(newIdOf);
    problem.dependencies.renumber(newIdOf);
}

void readForVerdict(ProblemReader& reader, std::ostream& transcript, Problem& problem) {
    std::string_view line;
    // The scheme lines wait as text until the dependencies have named every name that counts.
    LineStore schemes;
    readSchemeLines(reader, transcript, line, schemes);
    readDependencyList(reader, transcript, line, problem.names, problem.dependencies);
    parseKnownAttributeLines(schemes.text(), problem.names, problem.decomposition);
}

}  // namespace

Problem readProblem(ProblemReader& reader, std::ostream* echo, ReadFor purpose) {
    std::ostream nowhere(nullptr);
    std::ostream& transcript = echo != nullptr ? *echo : nowhere;
    Problem problem;
    if (purpose == ReadFor::verdict) {
        readForVerdict(reader, transcript, problem);
    } else {
        readForReport(reader, transcript, problem);
    }
    return problem;
}

}  // namespace fdpreserve
