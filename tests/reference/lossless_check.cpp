// checkLosslessJoin: a dense chase, the certificate replayed or checked cell by cell, and the
// definition by enumeration of small relations.
#include "reference/lossless_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reasoning/lossless_join.h"
#include "support/chase_replay.h"
#include "support/problem_text.h"
#include "writers/lossless_json.h"

namespace fdpreserve {
namespace {

using Symbol = std::uint64_t;
using Tableau = std::vector<std::vector<Symbol>>;
// The distinguished symbol a. Own symbols start at 1 and shared ones at 2^40, so a never collides
// with either.
constexpr Symbol kA = 0;
// Shared symbols of a checked tableau, far from the own symbols 1 + row * names + name.
constexpr Symbol kSharedBase = Symbol{1} << 40;

// The problem with schemes as plain id lists and dependencies in their own vector, for the dense
// chase and the enumeration.
struct DenseProblem {
    std::size_t universe = 0;
    std::vector<std::vector<AttributeId>> schemes;
    std::vector<FunctionalDependency> dependencies;
};

// One row per scheme. A cell holds a when the scheme holds the name, and otherwise its own symbol
// 1 + row * universe + name: with 3 names, row 1 name 2 gets 6.
Tableau startingTableau(const DenseProblem& problem) {
    Tableau tableau(problem.schemes.size(), std::vector<Symbol>(problem.universe));
    for (std::size_t row = 0; row < problem.schemes.size(); ++row) {
        for (std::size_t name = 0; name < problem.universe; ++name) {
            tableau[row][name] = 1 + row * problem.universe + name;
        }
        for (AttributeId id : problem.schemes[row]) {
            tableau[row][id] = kA;
        }
    }
    return tableau;
}

bool agreeOn(const Tableau& tableau, std::size_t first, std::size_t second, AttributeSetView ids) {
    return std::ranges::all_of(
        ids, [&](AttributeId id) { return tableau[first][id] == tableau[second][id]; });
}

// Makes the two symbols of column `name` one: a when either is a.
void equate(Tableau& tableau, AttributeId name, Symbol first, Symbol second) {
    // Keeping the smaller symbol makes a (0) win over any other symbol. The whole column is
    // rewritten, not just the two cells, so every cell sharing the dropped symbol follows.
    const Symbol kept = std::min(first, second);
    const Symbol gone = std::max(first, second);
    for (std::vector<Symbol>& row : tableau) {
        if (row[name] == gone) {
            row[name] = kept;
        }
    }
}

bool hasRowOfA(const Tableau& tableau) {
    return std::ranges::any_of(tableau, [](const std::vector<Symbol>& row) {
        return std::ranges::all_of(row, [](Symbol symbol) { return symbol == kA; });
    });
}

// The textbook chase: pass after pass over the dependencies and every pair of rows.
Tableau denseChase(const DenseProblem& problem) {
    // The chase repeats full passes until one changes nothing. It ends because each equate removes
    // one distinct symbol from a column.
    Tableau tableau = startingTableau(problem);
    bool changed = true;
    while (changed) {
        changed = false;
        for (const FunctionalDependency& dependency : problem.dependencies) {
            for (std::size_t first = 0; first < tableau.size(); ++first) {
                for (std::size_t second = first + 1; second < tableau.size(); ++second) {
                    if (!agreeOn(tableau, first, second, dependency.lhs)) {
                        continue;
                    }
                    for (AttributeId id : dependency.rhs) {
                        if (tableau[first][id] != tableau[second][id]) {
                            // equate takes the symbols by value, so rewriting these very cells
                            // inside it does not disturb its arguments.
                            equate(tableau, id, tableau[first][id], tableau[second][id]);
                            changed = true;
                        }
                    }
                }
            }
        }
    }
    return tableau;
}

// Reports whether the tableau is a fixed point of the chase: no pair of rows agrees on an lhs and
// differs on its rhs.
bool satisfiesEveryDependency(const Tableau& tableau, const DenseProblem& problem) {
    for (const FunctionalDependency& dependency : problem.dependencies) {
        for (std::size_t first = 0; first < tableau.size(); ++first) {
            for (std::size_t second = first + 1; second < tableau.size(); ++second) {
                if (agreeOn(tableau, first, second, dependency.lhs) &&
                    !agreeOn(tableau, first, second, dependency.rhs)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The lossy answer's final tableau, cell by cell; a message when its changes are malformed.
std::string finalTableau(const DenseProblem& problem, const LosslessJoin& answer, Tableau& out) {
    // Changes must come in strictly ascending (row, name) order, lie inside the tableau, and never
    // overwrite a starting a. Symbol 0 means a, and symbol k becomes kSharedBase + k.
    out = startingTableau(problem);
    std::map<std::size_t, std::set<std::pair<std::size_t, AttributeId>>> classCells;
    for (std::size_t i = 0; i < answer.changes.size(); ++i) {
        const TableauCell& cell = answer.changes[i];
        if (cell.row >= out.size() || cell.name >= problem.universe ||
            out[cell.row][cell.name] == kA ||
            (i > 0 && std::pair(answer.changes[i - 1].row, answer.changes[i - 1].name) >=
                          std::pair(cell.row, cell.name))) {
            return "a change out of range, out of order, or at a starting a";
        }
        out[cell.row][cell.name] = cell.symbol == 0 ? kA : kSharedBase + cell.symbol;
        if (cell.symbol != 0) {
            classCells[cell.symbol].insert({cell.row, cell.name});
        }
    }
    // The map is ordered by number, so the shared numbers must run 1, 2, 3 with no gap: {1, 3}
    // fails at 3. Each number must also span at least two rows and exactly one name.
    std::size_t expectedNumber = 1;
    for (const auto& [number, cells] : classCells) {
        std::set<AttributeId> names;
        std::set<std::size_t> rows;
        for (const auto& [row, name] : cells) {
            rows.insert(row);
            names.insert(name);
        }
        if (number != expectedNumber++ || rows.size() < 2 || names.size() != 1) {
            return "a shared symbol numbered out of turn, in one row only, or in two names";
        }
    }
    return "";
}

// Whether two tableaux hold the same a cells and the same partition of every column.
bool sameUpToRenaming(const Tableau& left, const Tableau& right, std::size_t universe) {
    // Column by column, the symbols must map one to one in both directions, and a must sit in the
    // same cells.
    for (std::size_t name = 0; name < universe; ++name) {
        std::map<Symbol, Symbol> leftToRight;
        std::map<Symbol, Symbol> rightToLeft;
        for (std::size_t row = 0; row < left.size(); ++row) {
            const Symbol l = left[row][name];
            const Symbol r = right[row][name];
            // try_emplace keeps an earlier pairing, so a symbol already paired with another value
            // shows as a mismatch.
            if ((l == kA) != (r == kA) || leftToRight.try_emplace(l, r).first->second != r ||
                rightToLeft.try_emplace(r, l).first->second != l) {
                return false;
            }
        }
    }
    return true;
}

// Every ordered pair is tried, a row with itself included, which can never fail the test.
bool satisfies(const std::vector<std::vector<std::size_t>>& relation, const DenseProblem& problem) {
    for (const FunctionalDependency& dependency : problem.dependencies) {
        for (const auto& first : relation) {
            for (const auto& second : relation) {
                auto agree = [&](AttributeSetView ids) {
                    return std::ranges::all_of(
                        ids, [&](AttributeId id) { return first[id] == second[id]; });
                };
                if (agree(dependency.lhs) && !agree(dependency.rhs)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The definition: the schemes hold every name, and every relation that satisfies the dependencies
// is the join of its projections. A lossy join shows on a relation of as many rows as schemes
// over as many values (the chase's final tableau is one), and the values of each name can be
// renamed so that one row is all 0.
bool losslessByDefinition(const DenseProblem& problem) {
    // A name in no scheme cannot be rebuilt by any join, so the answer is lossy.
    std::vector<std::uint8_t> covered(problem.universe, 0);
    for (const auto& scheme : problem.schemes) {
        for (AttributeId id : scheme) {
            covered[id] = 1;
        }
    }
    if (problem.schemes.empty() || std::ranges::count(covered, 0) != 0) {
        return false;
    }
    // Values run from 0 to schemes - 1, so there are values^universe tuples: 3 schemes over 4
    // names give 81. tuple decodes a code in that base with name 0 as the lowest digit, so
    // tuple(0) is the all-zero row.
    const std::size_t values = problem.schemes.size();
    std::size_t tupleCount = 1;
    for (std::size_t i = 0; i < problem.universe; ++i) {
        tupleCount *= values;
    }
    auto tuple = [&](std::size_t code) {
        std::vector<std::size_t> cells(problem.universe);
        for (std::size_t i = 0; i < problem.universe; ++i) {
            cells[i] = code % values;
            code /= values;
        }
        return cells;
    };
    // Counts every tuple whose projection on each scheme matches some row of the relation. Since
    // the relation's rows are distinct and each lies in the join, a count above the row count
    // means the join added a row.
    auto joinAddsARow = [&](const std::vector<std::vector<std::size_t>>& relation) {
        std::size_t joined = 0;
        for (std::size_t code = 0; code < tupleCount; ++code) {
            const std::vector<std::size_t> candidate = tuple(code);
            const bool inJoin = std::ranges::all_of(problem.schemes, [&](const auto& scheme) {
                return std::ranges::any_of(relation, [&](const auto& row) {
                    return std::ranges::all_of(
                        scheme, [&](AttributeId id) { return row[id] == candidate[id]; });
                });
            });
            joined += inJoin ? 1 : 0;
        }
        return joined > relation.size();
    };
    auto lossyOn = [&](const std::vector<std::vector<std::size_t>>& relation) {
        return satisfies(relation, problem) && joinAddsARow(relation);
    };
    // Only relations of one, two or three rows, each holding the all-zero row, are tried. Three
    // rows are tried only when there are at least three values.
    if (lossyOn({tuple(0)})) {
        return false;
    }
    for (std::size_t i = 1; values >= 2 && i < tupleCount; ++i) {
        if (lossyOn({tuple(0), tuple(i)})) {
            return false;
        }
        for (std::size_t j = i + 1; values >= 3 && j < tupleCount; ++j) {
            if (lossyOn({tuple(0), tuple(i), tuple(j)})) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

LosslessReport checkLosslessJoin(std::string_view problemText, const LosslessLimits& limits) {
    // The whole reading gives every name an id and is chased as the tool does. All later checks
    // use it, while the report's own reading is compared only through its JSON.
    const testing::ReadProblem read = testing::readWholeProblem(problemText);
    DenseProblem problem;
    problem.universe = read.universe();
    for (AttributeSetView scheme : read.decomposition) {
        problem.schemes.emplace_back(scheme.begin(), scheme.end());
    }
    problem.dependencies.assign(read.dependencies.begin(), read.dependencies.end());
    const LosslessJoin answer =
        decideLosslessJoin(read.decomposition, read.dependencies, read.universe());
    LosslessReport report;
    report.lossless = answer.lossless;
    // The report's reading gives ids only to the names that dependencies hold and asks which rows
    // hold every other name; its answer, as the report writes it, must be this one.
    const testing::ReadProblem reportReading = testing::readProblem(problemText);
    std::ostringstream whole;
    std::ostringstream reported;
    writeLosslessJson(read.names, LosslessAccount(read), whole);
    writeLosslessJson(reportReading.names, LosslessAccount(reportReading), reported);
    if (reported.str() != whole.str()) {
        report.disagreement = "the report's reading answers " + reported.str() +
                              "\nthe whole problem's chase " + whole.str();
        return report;
    }
    // Past the cell limit, only the JSON agreement has been checked.
    if (problem.schemes.size() * problem.universe > limits.denseCells) {
        return report;
    }
    std::vector<AttributeId> uncovered;
    for (std::size_t name = 0; name < problem.universe; ++name) {
        const bool held = std::ranges::any_of(problem.schemes, [&](const auto& scheme) {
            // binary_search needs each scheme's ids in ascending order, as read from the
            // decomposition.
            return std::ranges::binary_search(scheme, static_cast<AttributeId>(name));
        });
        if (!held) {
            uncovered.push_back(static_cast<AttributeId>(name));
        }
    }
    if (answer.uncovered != uncovered) {
        report.disagreement = "the uncovered names differ from the names in no scheme";
        return report;
    }
    const Tableau reference = denseChase(problem);
    // The dense chase decides lossless exactly when it ends with a row of all a.
    if (answer.lossless != hasRowOfA(reference)) {
        report.disagreement = std::string("the chase says ") +
                              (answer.lossless ? "lossless" : "lossy") +
                              ", the dense chase the other";
        return report;
    }
    if (answer.lossless) {
        // A lossless answer carries steps to replay and no tableau. Replay returns "" when the
        // steps hold.
        if (!answer.changes.empty()) {
            report.disagreement = "a lossless answer with a tableau";
            return report;
        }
        report.disagreement = testing::replayLosslessSteps(read.decomposition, read.dependencies,
                                                           read.universe(), answer);
    } else {
        Tableau tableau;
        report.disagreement = finalTableau(problem, answer, tableau);
        // A lossy answer must carry its final tableau, with no steps and row 0.
        if (report.disagreement.empty() && (!answer.steps.empty() || answer.row != 0)) {
            report.disagreement = "a lossy answer with steps";
        }
        // The lossy tableau must be a finished chase with no row of a, and must match the dense
        // chase's result up to renaming symbols.
        if (report.disagreement.empty() &&
            (hasRowOfA(tableau) || !satisfiesEveryDependency(tableau, problem))) {
            report.disagreement = "the lossy tableau has a row of a or breaks a dependency";
        }
        if (report.disagreement.empty() &&
            !sameUpToRenaming(tableau, reference, problem.universe)) {
            report.disagreement = "the lossy tableau is not the dense chase's final tableau";
        }
    }
    // The enumeration runs only when every other check passed and the problem is within the name
    // and scheme limits. definitionChecked records that it ran.
    if (report.disagreement.empty() && problem.universe <= kDefinitionNames &&
        problem.schemes.size() <= kDefinitionSchemes && !problem.schemes.empty()) {
        report.definitionChecked = true;
        if (losslessByDefinition(problem) != answer.lossless) {
            report.disagreement = "the answer differs from the definition";
        }
    }
    // The trailing newline goes only on a fault, so an agreement stays "".
    if (!report.disagreement.empty()) {
        report.disagreement += "\n";
    }
    return report;
}

// The letters run from 'A', so names must be at least 1 because it is a divisor. Each list holds 1
// to atMost letters and may repeat one. Scheme lines come first, then a blank line, then
// dependencies whose two sides hold one or two letters each.
std::string randomChaseProblemText(std::uint64_t seed, std::size_t names, std::size_t schemes,
                                   std::size_t dependencies) {
    std::mt19937_64 random(seed);
    auto subset = [&](std::size_t atMost) {
        std::string text;
        const std::size_t size = 1 + random() % atMost;
        for (std::size_t i = 0; i < size; ++i) {
            if (i != 0) {
                text += ',';
            }
            text += static_cast<char>('A' + random() % names);
        }
        return text;
    };
    std::string text;
    for (std::size_t i = 0; i < schemes; ++i) {
        text += subset(names) + "\n";
    }
    text += "\n";
    for (std::size_t i = 0; i < dependencies; ++i) {
        text += subset(2) + "->" + subset(2) + "\n";
    }
    return text;
}

}  // namespace fdpreserve
