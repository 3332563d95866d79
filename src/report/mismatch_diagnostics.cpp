// The assignment-mismatch warnings: one walk over the file places the names and dependencies that
// the assignment lacks; what the file lacks has no line, and stands at the file's start.
#include "report/mismatch_diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

#include "reading/problem_blocks.h"
#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text.append(name).append(1, '"');
    return text;
}

std::string quotedList(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
        text.append(text.empty() ? "" : ", ").append(quoted(name));
    }
    return text;
}

// "A" determines "B", or "A", "B" determine "C", as the messages say a dependency.
std::string determines(const UnimpliedDependency& dependency) {
    return quotedList(dependency.lhs) +
           (dependency.lhs.size() == 1 ? " determines " : " determine ") +
           quotedList(dependency.rhs);
}

// A name as a slip may have changed it: without blanks at its ends, ASCII letters in small case.
// A name of one file that folds to a name of the other, which it lacks, is probably that name.
std::string folded(std::string_view name) {
    const auto blank = [](char byte) { return byte == ' ' || byte == '\t'; };
    while (!name.empty() && blank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && blank(name.back())) {
        name.remove_suffix(1);
    }
    std::string text(name);
    for (char& byte : text) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return text;
}

// Each name of `names` by its folded form, the first in name order for a form.
std::unordered_map<std::string, std::string_view> byFoldedName(
    const std::vector<std::string_view>& names) {
    std::unordered_map<std::string, std::string_view> found;
    for (std::string_view name : names) {
        found.emplace(folded(name), name);
    }
    return found;
}

// The hint for a name that the other file lacks: the other file's name that it probably is.
std::string foldedHint(std::string_view name,
                       const std::unordered_map<std::string, std::string_view>& others,
                       std::string_view owner) {
    const auto other = others.find(folded(name));
    if (other == others.end()) {
        return {};
    }
    return std::string(owner) + " has " + quoted(other->second);
}

// Where the file shows a difference: a name's bytes, or a whole dependency line; line 0 when the
// walk did not find it.
struct Place {
    std::size_t line = 0;
    std::size_t column = 1;
    std::size_t endColumn = 1;
};

// Walks the scheme and dependency lines of `file` once, to the last place asked for: the first
// appearance of each extra name and the line of each dependency that the assignment does not
// imply.
void placeDifferences(const AgainstAccount& account, std::string_view file,
                      std::vector<Place>& names, std::vector<Place>& dependencies) {
    names.assign(account.extraNames.size(), {});
    dependencies.assign(account.notImpliedByAssignment.size(), {});
    std::unordered_map<std::string_view, std::size_t> unplaced;
    for (std::size_t i = 0; i < account.extraNames.size(); ++i) {
        unplaced.emplace(account.extraNames[i], i);
    }
    std::size_t nextDependency = 0;
    const auto look = [&](const SourceLine& line, std::string_view list) {
        if (unplaced.empty()) {
            return;
        }
        forEachName(list, [&](std::string_view name) {
            const auto found = unplaced.find(name);
            if (found == unplaced.end()) {
                return;
            }
            const auto begin = static_cast<std::size_t>(name.data() - line.text.data());
            names[found->second] = {line.number, begin + 1, begin + name.size() + 1};
            unplaced.erase(found);
        });
    };
    ProblemBlocks lines(file);
    BlockLine line;
    while ((!unplaced.empty() || nextDependency < dependencies.size()) && lines.next(line)) {
        if (line.role == LineRole::scheme) {
            look(line, line.text);
        } else if (line.role == LineRole::dependency) {
            const DependencyText sides = cutDependencyLine(line.text);
            look(line, sides.lhs);
            look(line, sides.rhs);
            while (nextDependency < dependencies.size() &&
                   account.notImpliedByAssignment[nextDependency].line == line.number) {
                dependencies[nextDependency++] = {line.number, 1, line.text.size() + 1};
            }
        } else if (line.role == LineRole::endOfDependencies) {
            return;
        }
    }
}

}  // namespace

void addMismatchDiagnostics(const AgainstAccount& account, std::string_view file,
                            std::vector<Diagnostic>& diagnostics) {
    if (account.same()) {
        return;
    }
    std::vector<Place> namePlaces;
    std::vector<Place> dependencyPlaces;
    placeDifferences(account, file, namePlaces, dependencyPlaces);
    const auto missingByFold = byFoldedName(account.missingNames);
    const auto extraByFold = byFoldedName(account.extraNames);

    std::vector<Diagnostic> found;
    const auto add = [&](const Place& place, std::string message, std::string hint) {
        const bool placed = place.line != 0;
        found.push_back({DiagnosticKind::assignmentMismatch, placed ? place.line : 1,
                         placed ? place.column : 1, placed ? place.endColumn : 1,
                         std::move(message), std::move(hint)});
    };
    for (std::string_view name : account.missingNames) {
        add({},
            "the assignment's relation holds the name " + quoted(name) +
                ", which this file's relation lacks",
            foldedHint(name, extraByFold, "this file"));
    }
    for (const UnimpliedDependency& dependency : account.notImpliedBySubmission) {
        add({},
            "this file's dependencies do not imply that " + determines(dependency) + " (line " +
                std::to_string(dependency.line) + " of the assignment)",
            {});
    }
    for (std::size_t i = 0; i < account.extraNames.size(); ++i) {
        const std::string_view name = account.extraNames[i];
        add(namePlaces[i], "the name " + quoted(name) + " is not in the assignment's relation",
            foldedHint(name, missingByFold, "the assignment"));
    }
    for (std::size_t i = 0; i < account.notImpliedByAssignment.size(); ++i) {
        add(dependencyPlaces[i],
            "the assignment's dependencies do not imply that " +
                determines(account.notImpliedByAssignment[i]),
            {});
    }

    const auto before = [](const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    };
    std::stable_sort(found.begin(), found.end(), before);
    const auto ownCount = static_cast<std::ptrdiff_t>(diagnostics.size());
    diagnostics.insert(diagnostics.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
    std::inplace_merge(diagnostics.begin(), diagnostics.begin() + ownCount, diagnostics.end(),
                       before);
}

}  // namespace fdpreserve
