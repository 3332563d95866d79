// NameSet: descriptions for reports.
#include "reference/name_set.h"

#include "reference/escaped_text.h"

namespace fdpreserve {

// Writes the names in the set's byte order, each through escapedText, between braces and separated
// by ", "; an empty set gives "{}".
std::string describeNames(const NameSet& names) {
    std::string text = "{";
    for (const std::string& name : names) {
        // Once anything follows the opening brace, a separator goes before the next name.
        if (text.size() > 1) {
            text += ", ";
        }
        text += escapedText(name);
    }
    text += '}';
    return text;
}

// Lists the schemes and then the dependencies in stored order, repeats kept, each side through
// describeNames.
std::string describeProblem(const NameProblem& problem) {
    std::string text = "schemes:";
    for (const NameSet& scheme : problem.schemes) {
        text += ' ';
        text += describeNames(scheme);
    }
    text += "\ndependencies:";
    for (const NameDependency& dependency : problem.dependencies) {
        text += ' ';
        text += describeNames(dependency.lhs);
        text += " -> ";
        text += describeNames(dependency.rhs);
    }
    return text;
}

}  // namespace fdpreserve
