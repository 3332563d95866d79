// replayLosslessSteps: the certificate's steps done one by one on a dense tableau.
#include "support/chase_replay.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fdpreserve::testing {
namespace {

using Symbol = std::uint64_t;
// Distinct symbols start at 1 (see the formula below), so a is the smallest symbol and survives
// every std::min.
constexpr Symbol kA = 0;

}  // namespace

// Returns an empty string when every step holds and the certificate's row ends all a; otherwise it
// returns a message that starts with the failing step's index.
std::string replayLosslessSteps(const Decomposition& decomposition,
                                const DependencyList& dependencies, std::size_t universe,
                                const LosslessJoin& answer) {
    // Row r holds a for its scheme's ids and the symbol 1 + r * universe + id for every other.
    std::vector<std::vector<Symbol>> tableau;
    for (AttributeSetView scheme : decomposition) {
        std::vector<Symbol>& row = tableau.emplace_back(universe);
        for (std::size_t id = 0; id < universe; ++id) {
            // These values are distinct across the whole tableau: with universe 3, row 1 column 2
            // gets 1 + 3 + 2 = 6.
            row[id] = 1 + (tableau.size() - 1) * universe + id;
        }
        for (AttributeId id : scheme) {
            row[id] = kA;
        }
    }
    // Copied so that a step can name its dependency by position.
    const std::vector<FunctionalDependency> listed(dependencies.begin(), dependencies.end());
    for (std::size_t index = 0; index < answer.steps.size(); ++index) {
        const ChaseStep& step = answer.steps[index];
        const std::string where = "step " + std::to_string(index) + ": ";
        // Each step must name a listed dependency, two rows with the first above the second, at
        // least one name, and one effect per name.
        if (step.dependency >= listed.size() || step.secondRow >= tableau.size() ||
            step.firstRow >= step.secondRow || step.names.empty() ||
            step.effects.size() != step.names.size()) {
            return where + "out of range, rows out of order, or no names";
        }
        const std::vector<Symbol>& first = tableau[step.firstRow];
        const std::vector<Symbol>& second = tableau[step.secondRow];
        const FunctionalDependency& dependency = listed[step.dependency];
        // A chase step applies only when the two rows already hold equal symbols on the whole lhs.
        if (!std::all_of(dependency.lhs.begin(), dependency.lhs.end(),
                         [&](AttributeId id) { return first[id] == second[id]; })) {
            return where + "its rows do not agree on the lhs";
        }
        for (std::size_t i = 0; i < step.names.size(); ++i) {
            const AttributeId id = step.names[i];
            // The binary search relies on rhs being sorted; the step's names must rise strictly,
            // which also rules out duplicates.
            if (!std::binary_search(dependency.rhs.begin(), dependency.rhs.end(), id) ||
                (i > 0 && step.names[i - 1] >= id)) {
                return where + "a name not in the rhs, or names out of order";
            }
            const Symbol firstSymbol = first[id];
            const Symbol secondSymbol = second[id];
            // If the second row holds a, the first gains it; otherwise, if the first holds a, the
            // second gains it; otherwise two non-a symbols merge. Two equal symbols, a included,
            // are rejected just below.
            const ChaseEffect expected = secondSymbol == kA  ? ChaseEffect::firstGetsA
                                         : firstSymbol == kA ? ChaseEffect::secondGetsA
                                                             : ChaseEffect::symbolsJoined;
            if (firstSymbol == secondSymbol || step.effects[i] != expected) {
                return where + "symbols already one, or the effect misnamed";
            }
            // The two symbols become one, a when either is a.
            const Symbol kept = std::min(firstSymbol, secondSymbol);
            const Symbol gone = std::max(firstSymbol, secondSymbol);
            // Every row holding the dropped symbol in this column takes the kept one, not just the
            // two rows, so that later steps see the merge.
            for (std::vector<Symbol>& row : tableau) {
                if (row[id] == gone) {
                    row[id] = kept;
                }
            }
        }
    }
    // The certificate's row must be a in every column, which is the chase's test for a lossless
    // join.
    if (answer.row >= tableau.size() ||
        !std::all_of(tableau[answer.row].begin(), tableau[answer.row].end(),
                     [](Symbol symbol) { return symbol == kA; })) {
        return "the replayed steps leave the certificate's row without a in some name";
    }
    return "";
}

}  // namespace fdpreserve::testing
