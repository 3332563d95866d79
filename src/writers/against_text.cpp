// writeAgainstText: the answer's line, then the differences one per line.
#include "writers/against_text.h"

#include <string>
#include <vector>

#include "util/message.h"
#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// `notImpliedBy` names the side whose dependencies fail to imply these, and `ownFile` the side
// whose line each came from. Writing stops once the stream fails.
void writeDependencies(const std::vector<UnimpliedDependency>& dependencies,
                       const std::string& notImpliedBy, const std::string& ownFile,
                       std::ostream& out) {
    for (const UnimpliedDependency& dependency : dependencies) {
        out << "  not implied by " << notImpliedBy << ": " << shownList(dependency.lhs) << "->"
            << shownList(dependency.rhs) << " (line " << dependency.line << " of " << ownFile
            << ")\n";
        if (!out) {
            return;
        }
    }
}

}  // namespace

void writeAgainstText(std::string_view fileName, const AgainstAccount& account, std::ostream& out) {
    const std::string file = printable(fileName);
    const std::string assignment = printable(account.assignment);
    // The leading newline gives the empty line that parts this block from the one before it.
    out << "\nagainst " << assignment << ": ";
    // When the account says same, only the answer's line is written, since there are no
    // differences to list.
    if (account.same()) {
        out << "the same relation and equivalent dependencies\n";
        return;
    }
    out << "not the assignment's problem\n";
    if (!account.missingNames.empty()) {
        out << "  names missing: " << shownSet(account.missingNames) << "\n";
    }
    if (!account.extraNames.empty()) {
        out << "  names extra: " << shownSet(account.extraNames) << "\n";
    }
    // The names swap between the two calls: the assignment's dependencies that FILE misses carry
    // the assignment's line numbers, and FILE's that the assignment misses carry FILE's.
    writeDependencies(account.notImpliedBySubmission, file, assignment, out);
    writeDependencies(account.notImpliedByAssignment, assignment, file, out);
}

}  // namespace fdpreserve
