// checkSchemeAnalyses: projections, keys and normal forms by trying every subset.
#include "reference/scheme_analysis_check.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "reasoning/scheme_analysis.h"
#include "reference/name_set.h"
#include "reference/textbook_preservation.h"
#include "reference/tool_problem.h"

namespace fdpreserve {
namespace {

// Schemes larger than this get only the per-dependency cover checks. Keys and the normal form need
// all 2^n subsets and their closures, which is 256 at this size.
constexpr std::size_t kLargestTriedScheme = 8;

NameSet namesOf(const AttributeNames& names, const std::vector<AttributeId>& ids) {
    NameSet found;
    for (AttributeId id : ids) {
        found.insert(std::string(names.name(id)));
    }
    return found;
}

// A projected dependency has a single rhs id, so its rhs becomes a one-name set.
NameDependency asNames(const AttributeNames& names, const ProjectedDependency& dependency) {
    return {namesOf(names, dependency.lhs), {std::string(names.name(dependency.rhs))}};
}

NameSet intersection(const NameSet& a, const NameSet& b) {
    NameSet both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

bool includes(const NameSet& container, const NameSet& candidate) {
    return std::includes(container.begin(), container.end(), candidate.begin(), candidate.end());
}

// Bit i of the mask picks the i-th name in the set's order, so subsets[mask] is the subset that
// mask encodes. For example, with {A,B,C}, mask 5 (binary 101) gives {A,C]. checkScheme indexes
// closures by the same mask.
std::vector<NameSet> subsetsOf(const NameSet& scheme) {
    const std::vector<std::string> names(scheme.begin(), scheme.end());
    std::vector<NameSet> subsets;
    for (std::size_t mask = 0; mask < (std::size_t{1} << names.size()); ++mask) {
        NameSet subset;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if ((mask >> i & 1) != 0) {
                subset.insert(names[i]);
            }
        }
        subsets.push_back(subset);
    }
    return subsets;
}

// Turns a set into a vector in the set's order, so keys and dependencies can be compared
// lexicographically as vectors.
std::vector<std::string> inOrder(const NameSet& set) {
    return {set.begin(), set.end()};
}

std::string describeDependency(const NameDependency& dependency) {
    return describeNames(dependency.lhs) + " -> " + describeNames(dependency.rhs);
}

// The faults of one worked-out account of `scheme` under `dependencies`.
std::string checkScheme(const NameSet& scheme, const std::vector<NameDependency>& dependencies,
                        const std::vector<NameDependency>& cover, const std::vector<NameSet>& keys,
                        NormalForm form, const std::optional<NameDependency>& violation) {
    // Each cover entry must hold all of the following: a single rhs name, not in the lhs, with
    // both sides inside the scheme; it holds under the whole list; it has no extraneous lhs name;
    // no other entry implies it; it comes strictly after the previous entry.
    std::string faults;
    for (std::size_t i = 0; i < cover.size(); ++i) {
        const NameDependency& dependency = cover[i];
        const std::string at = "cover dependency " + describeDependency(dependency) + ": ";
        if (dependency.rhs.size() != 1 || includes(dependency.lhs, dependency.rhs) ||
            !includes(scheme, dependency.lhs) || !includes(scheme, dependency.rhs)) {
            faults += at + "not a single new name inside the scheme; ";
        }
        // "Holds" is judged under the whole original list, not under the cover itself.
        if (!includes(textbookClosure(dependency.lhs, dependencies), dependency.rhs)) {
            faults += at + "does not hold; ";
        }
        // Dropping any one lhs name must lose the rhs. For example, with A->C in the list, the
        // entry {A,B}->C reports B as extraneous.
        for (const std::string& name : dependency.lhs) {
            NameSet smaller = dependency.lhs;
            smaller.erase(name);
            if (includes(textbookClosure(smaller, dependencies), dependency.rhs)) {
                faults += at + "lhs name " + describeNames({name}) + " is extraneous; ";
            }
        }
        // The entry is redundant when the closure of its lhs under every other cover entry already
        // reaches its rhs.
        std::vector<NameDependency> others = cover;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        if (includes(textbookClosure(dependency.lhs, others), dependency.rhs)) {
            faults += at + "the others imply it; ";
        }
        // The pairs compare by lhs names first, then rhs names. Using <= also catches a duplicate
        // of the previous entry, so the cover must be strictly ascending.
        if (i > 0 && std::make_pair(inOrder(dependency.lhs), inOrder(dependency.rhs)) <=
                         std::make_pair(inOrder(cover[i - 1].lhs), inOrder(cover[i - 1].rhs))) {
            faults += at + "out of name order; ";
        }
    }
    // Any cover faults found so far are still returned for a scheme this large.
    if (scheme.size() > kLargestTriedScheme) {
        return faults;
    }

    // Unlike superkeyAt, this works from the uncut closure. It is used only to judge the reported
    // violation.
    const auto isSuperkey = [&](const NameSet& set) {
        return includes(textbookClosure(set, dependencies), scheme);
    };
    // The subset of the names whose bits `mask` holds is subsets[mask]. The keys and the normal
    // form ask for most closures again, so each is taken once: a fuzz input of many schemes then
    // costs this check less than the agreement check.
    const std::vector<NameSet> subsets = subsetsOf(scheme);
    // closures[mask] is the closure of subsets[mask] under the whole list, cut to the scheme.
    // superkeyAt compares it with the whole scheme.
    std::vector<NameSet> closures;
    for (const NameSet& subset : subsets) {
        closures.push_back(intersection(textbookClosure(subset, dependencies), scheme));
    }
    const auto superkeyAt = [&](std::size_t mask) { return closures[mask] == scheme; };
    std::vector<NameSet> expectedKeys;
    for (std::size_t mask = 0; mask < subsets.size(); ++mask) {
        // The cover must give every subset the same cut closure as the projection does. At the
        // first mismatch the loop stops, so expectedKeys stays partial and the key comparison
        // below may report a fault as well.
        if (intersection(textbookClosure(subsets[mask], cover), scheme) != closures[mask]) {
            faults += "the closure of " + describeNames(subsets[mask]) +
                      " under the cover differs from the projection's; ";
            break;
        }
        // Superkeys are closed under supersets because closure only grows. So a superkey is
        // minimal exactly when removing any single set bit leaves a non-superkey. For example,
        // mask 6 ({B,C} of {A,B,C}) tests masks 2 and 4.
        bool minimalSuperkey = superkeyAt(mask);
        for (std::size_t bit = 1; bit <= mask && minimalSuperkey; bit <<= 1) {
            minimalSuperkey = (mask & bit) == 0 || !superkeyAt(mask & ~bit);
        }
        if (minimalSuperkey) {
            expectedKeys.push_back(subsets[mask]);
        }
    }
    // Both key lists are sorted before comparison, so the analyzer may list its keys in any order.
    // A missing or repeated key still differs.
    std::vector<std::vector<std::string>> expectedOrder;
    for (const NameSet& key : expectedKeys) {
        expectedOrder.push_back(inOrder(key));
    }
    std::sort(expectedOrder.begin(), expectedOrder.end());
    std::vector<std::vector<std::string>> keyOrder;
    for (const NameSet& key : keys) {
        keyOrder.push_back(inOrder(key));
    }
    if (keyOrder != expectedOrder) {
        faults += "keys differ from the minimal superkeys; ";
    }

    // The prime names are those in some minimal key, collected from the keys found here rather
    // than from the analyzer's.
    NameSet prime;
    for (const NameSet& key : expectedKeys) {
        prime.insert(key.begin(), key.end());
    }
    bool boyceCodd = true;
    bool third = true;
    // Every subset X that is not a superkey gives a nontrivial dependency X -> name for each name
    // its cut closure adds. Any such name breaks BCNF, and a name that is not prime also breaks
    // third normal form.
    for (std::size_t mask = 0; mask < subsets.size(); ++mask) {
        if (superkeyAt(mask)) {
            continue;
        }
        for (const std::string& name : closures[mask]) {
            if (subsets[mask].count(name) == 0) {
                boyceCodd = false;
                third = third && prime.count(name) != 0;
            }
        }
    }
    // For example, scheme {A,B,C} with A->B and B->C has the single key {A}. Subset {B} is no
    // superkey and reaches C, which is not prime, so the expected form is none.
    const NormalForm expected =
        boyceCodd ? NormalForm::boyceCodd : (third ? NormalForm::third : NormalForm::none);
    if (form != expected) {
        faults += "normal form " + std::to_string(static_cast<int>(form)) + ", by definition " +
                  std::to_string(static_cast<int>(expected)) + "; ";
    }
    // A violation must be reported exactly when the form is not BCNF. It must be a cover entry
    // whose lhs is no superkey. Under third normal form any such entry qualifies; under none, its
    // rhs must also be not prime.
    if (violation.has_value() != (form != NormalForm::boyceCodd)) {
        faults += "a violation exactly when not BCNF; ";
    } else if (violation) {
        const bool inCover = std::find(cover.begin(), cover.end(), *violation) != cover.end();
        const bool breaks =
            !isSuperkey(violation->lhs) &&
            (form == NormalForm::third || prime.count(*violation->rhs.begin()) == 0);
        if (!inCover || !breaks) {
            faults += "the violation " + describeDependency(*violation) +
                      " is not a dependency of the cover that breaks the next form; ";
        }
    }
    return faults;
}

}  // namespace

std::string checkSchemeAnalyses(std::string_view problemText, const CheckLimits& limits) {
    // The problem goes through the tool's own reader, then becomes name sets whose scheme order
    // matches the decomposition, so index pairs each view with its names.
    const ToolProblem problem = testing::readWholeProblem(problemText);
    const NameProblem lists = toNameProblem(problem);
    // Past either budget the check gives up silently and returns "".
    if (lists.dependencies.size() > limits.dependencyBudget ||
        projectionSubsetCount(lists, limits.largestScheme) > limits.subsetBudget) {
        return "";
    }
    SchemeAnalyzer analyzer(problem.dependencies, problem.universe());
    std::vector<NameDependency> union_;
    bool allWorkedOut = true;
    std::size_t index = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        const SchemeAnalysis analysis = analyzer.analyze(scheme);
        const NameSet& names = lists.schemes[index];
        const std::string at = "scheme " + std::to_string(index++) + ": ";
        if (!analysis.workedOut) {
            allWorkedOut = false;
            // A scheme no larger than kAlwaysWorkedOut that was not worked out is a fault by
            // itself. A larger one is skipped, but it turns off the preservation check at the end.
            if (names.size() <= SchemeAnalyzer::kAlwaysWorkedOut) {
                return at + "not worked out, with at most ten names\n" + describeProblem(lists);
            }
            continue;
        }
        std::vector<NameDependency> cover;
        for (const ProjectedDependency& dependency : analysis.projection) {
            cover.push_back(asNames(problem.names, dependency));
        }
        std::vector<NameSet> keys;
        for (const std::vector<AttributeId>& key : analysis.keys) {
            keys.push_back(namesOf(problem.names, key));
        }
        std::optional<NameDependency> violation;
        if (analysis.violation) {
            violation = asNames(problem.names, *analysis.violation);
        }
        const std::string faults =
            checkScheme(names, lists.dependencies, cover, keys, analysis.normalForm, violation);
        if (!faults.empty()) {
            return at + faults + "\n" + describeProblem(lists);
        }
        // The covers of all schemes accumulate here for the union check below.
        union_.insert(union_.end(), cover.begin(), cover.end());
    }
    if (!allWorkedOut) {
        return "";
    }
    // For each dependency, "follows from the union of the covers" must match the verdict
    // preservationOf lists first, the general preservesDependency.
    for (std::size_t i = 0; i < lists.dependencies.size(); ++i) {
        const bool follows = followsFrom(lists.dependencies[i], union_);
        if (follows != preservationOf(problem, i).front().preserved) {
            return "dependency " + std::to_string(i) +
                   ": follows from the union of the covers: " + (follows ? "yes" : "no") +
                   ", the tool says otherwise\n" + describeProblem(lists);
        }
    }
    return "";
}

std::string randomSchemeProblemText(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    // The bound must be nonzero, and every call below passes at least 1.
    const auto below = [&](std::size_t bound) {
        return static_cast<std::size_t>(random() % bound);
    };
    const std::string names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    // Shuffles all eight names and keeps the first count, so the names in one pick are distinct
    // and in random order.
    const auto pick = [&](std::size_t count) {
        std::vector<std::string> all(std::begin(names), std::end(names));
        std::shuffle(all.begin(), all.end(), random);
        all.resize(count);
        std::string text;
        for (const std::string& name : all) {
            text += (text.empty() ? "" : ",") + name;
        }
        return text;
    };
    std::string text;
    // The problem has one to three schemes of three to eight names. After the separating empty
    // line come one to twelve dependencies, each with one to three lhs names and one or two rhs
    // names.
    const std::size_t schemes = 1 + below(3);
    for (std::size_t i = 0; i < schemes; ++i) {
        text += pick(3 + below(6)) + "\n";
    }
    text += "\n";
    const std::size_t dependencies = 1 + below(12);
    for (std::size_t i = 0; i < dependencies; ++i) {
        text += pick(1 + below(3)) + "->" + pick(1 + below(2)) + "\n";
    }
    return text;
}

}  // namespace fdpreserve
