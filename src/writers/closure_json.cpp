// appendClosureJson: the sets through appendJsonNames, the steps in the order they fired.
#include "writers/closure_json.h"

#include <cstddef>

#include "writers/json_names.h"

namespace fdpreserve {

// Builds one object in place. Without steps the "steps" key is left out, not written as an empty
// array. With two steps it reads [{"dependency": 3, "adds": [...]}, {"dependency": 0, "adds":
// [...]}], with a comma only before each step after the first.
void appendClosureJson(std::string& text, const AttributeNames& names,
                       const ClosureWithSteps& closure, bool withSteps) {
    text += "{\"of\": ";
    appendJsonNames(text, names, closure.of);
    text += ", \"closure\": ";
    appendJsonNames(text, names, closure.closure);
    if (withSteps) {
        text += ", \"steps\": [";
        for (std::size_t i = 0; i < closure.steps.size(); ++i) {
            text.append(i == 0 ? "" : ", ")
                .append("{\"dependency\": ")
                .append(std::to_string(closure.steps[i].dependency))
                .append(", \"adds\": ");
            appendJsonNames(text, names, closure.steps[i].adds);
            text += '}';
        }
        text += ']';
    }
    text += '}';
}

}  // namespace fdpreserve
