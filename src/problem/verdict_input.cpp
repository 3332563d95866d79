// readVerdictInput: the scheme lines wait as text until the dependencies have named every name
// that counts.
#include "problem/verdict_input.h"

#include <string_view>

#include "attributes/parse_known_attribute_lines.h"
#include "problem/reading_phase.h"
#include "util/line_store.h"

namespace fdpreserve {

VerdictInput readVerdictInput(ProblemReader& reader, std::ostream& echo) {
    VerdictInput input;
    std::string_view line;
    LineStore schemes;
    readSchemeLines(reader, echo, line, schemes);
    readDependencyList(reader, echo, line, input.names, input.dependencies);
    parseKnownAttributeLines(schemes.text(), input.names, input.decomposition);
    return input;
}

}  // namespace fdpreserve
