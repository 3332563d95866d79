// checkNormalization: every answer about one relation against masks of its names.
#include "reference/normalization_check.h"

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "reasoning/bcnf_decomposition.h"
#include "reasoning/minimal_cover.h"
#include "reasoning/preserves_dependency.h"
#include "reasoning/relation_closures.h"
#include "reasoning/relation_keys.h"
#include "reasoning/relation_normal_form.h"
#include "reasoning/synthesis.h"
#include "support/problem_text.h"

namespace fdpreserve {
namespace {

// Name i as bit i.
using Mask = std::uint32_t;

// One dependency with both sides as masks, bit i for name i; the reference side of every
// comparison below works on these masks.
struct MaskDependency {
    Mask lhs = 0;
    Mask rhs = 0;
};

// Each id must be below 32, the width of Mask; checkNormalization returns before building any mask
// when the universe exceeds kLargestCheckedRelation. A repeated id sets the same bit again.
Mask maskOf(const IdSet& ids) {
    Mask mask = 0;
    for (AttributeId id : ids) {
        mask |= Mask{1} << id;
    }
    return mask;
}

Mask maskOf(AttributeSetView ids) {
    return maskOf(IdSet(ids.begin(), ids.end()));
}

// Reads the bits from the lowest up, so ids come out ascending: 0b1010 gives {1, 3}. The loop ends
// once no set bit is left, and 0 gives an empty set.
IdSet idsOf(Mask mask) {
    IdSet ids;
    for (AttributeId id = 0; mask != 0; ++id, mask >>= 1) {
        if ((mask & 1) != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

// True when inner has no bit outside outer: 0b0101 lies within 0b0111, but 0b1001 does not.
bool within(Mask inner, Mask outer) {
    return (inner & ~outer) == 0;
}

// The plain closure: whole passes until one adds nothing; an empty start stays empty.
Mask closureOf(Mask start, const std::vector<MaskDependency>& dependencies) {
    // Without this return, an empty start would pick up the rhs of any dependency with an empty
    // lhs, since an empty lhs lies within every closure; closureInPasses keeps the same rule by
    // running no pass.
    if (start == 0) {
        return 0;
    }
    Mask closure = start;
    // Each pass that grows adds at least one bit, so the passes end after at most one more than
    // the number of names.
    for (bool grew = true; grew;) {
        grew = false;
        for (const MaskDependency& dependency : dependencies) {
            if (within(dependency.lhs, closure) && !within(dependency.rhs, closure)) {
                closure |= dependency.rhs;
                grew = true;
            }
        }
    }
    return closure;
}

// The textbook's closure by hand, step by step.
ClosureWithSteps closureInPasses(Mask start, const std::vector<MaskDependency>& dependencies) {
    // Starts from the ids of start with no steps. Each step records the dependency's index in list
    // order and only the names it newly adds, so with closure {0} the dependency 0 -> {0, 1}
    // records {1}.
    ClosureWithSteps result{idsOf(start), {}, {}};
    Mask closure = start;
    // An empty start runs no pass and comes back with no steps, matching closureOf.
    for (bool grew = start != 0; grew;) {
        grew = false;
        for (std::size_t i = 0; i < dependencies.size(); ++i) {
            const MaskDependency& dependency = dependencies[i];
            if (within(dependency.lhs, closure) && !within(dependency.rhs, closure)) {
                result.steps.push_back(ClosureStep{i, idsOf(dependency.rhs & ~closure)});
                closure |= dependency.rhs;
                grew = true;
            }
        }
    }
    result.closure = idsOf(closure);
    return result;
}

// Ids joined by commas without spaces, for fault texts: 0b101 gives "{0,2}".
std::string shown(Mask mask) {
    std::string text = "{";
    for (AttributeId id : idsOf(mask)) {
        text += text.size() > 1 ? "," : "";
        text += std::to_string(id);
    }
    return text + "}";
}

std::string shown(const CoverDependency& dependency) {
    return shown(maskOf(dependency.lhs)) + "->" + shown(maskOf(dependency.rhs));
}

// A relation's facts by definition, over every subset of the names of `scheme`.
struct SchemeFacts {
    // Every minimal superkey of the scheme, sorted by nameOrder.
    std::vector<Mask> keys;  // in name order
    // The union of all keys.
    Mask prime = 0;
    // Each flag starts true, and factsOf clears it on any subset that breaks its form.
    bool boyceCodd = true;
    bool third = true;
    bool second = true;
};

// The subsets of `scheme`, in the order of their masks.
std::vector<Mask> subsetsOf(Mask scheme) {
    // Steps to the next submask upward: subtracting the scheme adds its complement plus one, and
    // the carry skips the bits outside it. For scheme 0b101 this gives 0, 1, 4, 5 and stops when
    // it wraps back to 0; scheme 0 gives only 0.
    std::vector<Mask> subsets;
    Mask subset = 0;
    do {
        subsets.push_back(subset);
        subset = (subset - scheme) & scheme;
    } while (subset != 0);
    return subsets;
}

// Compares ascending id lists lexicographically, so {0, 2} comes before {1}, and {0} comes before
// {0, 1}.
bool nameOrder(Mask a, Mask b) {
    return idsOf(a) < idsOf(b);
}

// Works from the definition alone: every subset is tried, 2 to the power of the scheme's size of
// them, and the closure projected onto the scheme decides which subsets are superkeys.
SchemeFacts factsOf(Mask scheme, const std::vector<MaskDependency>& dependencies) {
    SchemeFacts facts;
    const std::vector<Mask> subsets = subsetsOf(scheme);
    // Cutting the names outside scheme gives, for a subset of the scheme, its closure under the
    // dependencies projected onto the scheme.
    const auto closure = [&](Mask set) { return closureOf(set, dependencies) & scheme; };
    const auto superkey = [&](Mask set) { return closure(set) == scheme; };
    for (Mask set : subsets) {
        // A superkey is minimal when dropping any single name breaks it. rest & (~rest + 1)
        // isolates the lowest remaining bit, and rest &= rest - 1 clears it. The empty set is a
        // key only of the empty scheme, since closureOf keeps an empty start empty.
        bool minimal = superkey(set);
        for (Mask rest = set; rest != 0 && minimal; rest &= rest - 1) {
            minimal = !superkey(set & ~(rest & (~rest + 1)));
        }
        if (minimal) {
            facts.keys.push_back(set);
            facts.prime |= set;
        }
    }
    // Keys are compared with the tool's in name order, so they are sorted out of mask order.
    std::sort(facts.keys.begin(), facts.keys.end(), nameOrder);
    // Each subset X that is not a superkey, and whose projected closure adds names, gives a
    // nontrivial X -> added that breaks BCNF. 3NF survives only if every added name is prime. 2NF
    // fails when X is a proper part of a key and adds a name that is not prime. Example: scheme
    // {0,1,2} with only 0->1 has key {0,2}; X = {0} adds the non-prime 1, so all three flags fall.
    for (Mask set : subsets) {
        const Mask added = closure(set) & ~set;
        if (superkey(set) || added == 0) {
            continue;
        }
        facts.boyceCodd = false;
        facts.third = facts.third && within(added, facts.prime);
        const bool partOfKey = std::any_of(facts.keys.begin(), facts.keys.end(), [&](Mask key) {
            return within(set, key) && set != key;
        });
        facts.second = facts.second && !(partOfKey && !within(added, facts.prime));
    }
    return facts;
}

// Picks the strongest form whose flag holds, trying BCNF first, with first normal form as the
// fallback.
RelationForm formOf(const SchemeFacts& facts) {
    return facts.boyceCodd ? RelationForm::boyceCodd
           : facts.third   ? RelationForm::third
           : facts.second  ? RelationForm::second
                           : RelationForm::first;
}

// The plain chase over a dense tableau: a row per scheme, symbol 0 standing for a.
bool losslessByChase(const std::vector<Mask>& schemes, Mask relation,
                     const std::vector<MaskDependency>& dependencies, std::size_t universe) {
    // Row r holds symbol 0 for a in each column of its scheme, and the distinct symbol 1 + r *
    // universe + c elsewhere: with universe 3, row 1 column 2 gets 6.
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t r = 0; r < schemes.size(); ++r) {
        std::vector<std::size_t> row(universe);
        for (std::size_t c = 0; c < universe; ++c) {
            row[c] = (schemes[r] >> c & 1) != 0 ? 0 : 1 + r * universe + c;
        }
        rows.push_back(row);
    }
    // Passes run until one changes nothing. Every merge leaves one fewer distinct symbol in its
    // column, so the passes end.
    for (bool changed = true; changed;) {
        changed = false;
        for (const MaskDependency& dependency : dependencies) {
            // Every ordered pair of rows is tried, including a row paired with itself, which never
            // merges anything.
            for (auto& first : rows) {
                for (auto& second : rows) {
                    bool agree = true;
                    for (AttributeId c : idsOf(dependency.lhs)) {
                        agree = agree && first[c] == second[c];
                    }
                    for (AttributeId c : idsOf(dependency.rhs)) {
                        if (!agree || first[c] == second[c]) {
                            continue;
                        }
                        // A merge keeps the smaller symbol and renames the other throughout the
                        // column, so a, being 0, survives every merge it takes part in.
                        const std::size_t kept = std::min(first[c], second[c]);
                        const std::size_t gone = std::max(first[c], second[c]);
                        for (auto& row : rows) {
                            row[c] = row[c] == gone ? kept : row[c];
                        }
                        changed = true;
                    }
                }
            }
        }
    }
    // The join is lossless when some row holds a in every column of relation; columns outside
    // relation are ignored.
    return std::any_of(rows.begin(), rows.end(), [&](const std::vector<std::size_t>& row) {
        for (std::size_t c = 0; c < universe; ++c) {
            if ((relation >> c & 1) != 0 && row[c] != 0) {
                return false;
            }
        }
        return true;
    });
}

// Holds the problem as masks, with its facts by definition. checkKeys fills partialKeys_ and
// checkCover fills cover_, both read by checkNormalForm; checkSynthesis reads cover_ too. list_ is
// a reference, so the DependencyList must outlive the Checker.
class Checker {
  public:
    Checker(const DependencyList& list, std::size_t universe)
        : list_(list), universe_(universe), relation_((Mask{1} << universe) - 1) {
        for (const FunctionalDependency& dependency : list) {
            dependencies_.push_back({maskOf(dependency.lhs), maskOf(dependency.rhs)});
            // Collects the names of every lhs; firstViolation draws its fallback candidates from
            // them.
            lhsNames_ |= maskOf(dependency.lhs);
        }
        facts_ = factsOf(relation_, dependencies_);
    }

    // Faults gather in one string, each followed by "; "; an empty string means every check
    // agreed.
    void fault(const std::string& text) { report.faults += text + "; "; }

    void checkClosures() {
        // The starts are the whole relation, the empty set, each lhs, and each lhs joined with its
        // rhs shifted one name down, a set that need not be any lhs. The tool must match
        // closureInPasses exactly, steps included, so it must try dependencies in the same order
        // and record the same names at each step.
        std::vector<Mask> starts{relation_, 0};
        for (const MaskDependency& dependency : dependencies_) {
            starts.push_back(dependency.lhs);
            starts.push_back(dependency.lhs | dependency.rhs >> 1);
        }
        for (Mask start : starts) {
            start &= relation_;
            if (closureWithSteps(idsOf(start), list_, universe_) !=
                closureInPasses(start, dependencies_)) {
                fault("closure of " + shown(start) + " or its steps differ from the passes");
            }
        }
        // The expected closures of the left sides: one entry per distinct lhs, in order of first
        // appearance, with no steps.
        std::vector<Mask> seen;
        std::vector<ClosureWithSteps> expected;
        for (const MaskDependency& dependency : dependencies_) {
            if (std::find(seen.begin(), seen.end(), dependency.lhs) == seen.end()) {
                seen.push_back(dependency.lhs);
                expected.push_back(ClosureWithSteps{
                    idsOf(dependency.lhs), idsOf(closureOf(dependency.lhs, dependencies_)), {}});
            }
        }
        if (closuresOfLeftSides(list_, universe_) != expected) {
            fault("the closures of the left sides differ");
        }
    }

    // Checks the keys three ways: all keys at full budget, one key built upward and then shrunk,
    // and the keys found under smallBudget.
    void checkKeys(std::size_t smallBudget) {
        const RelationKeys keys = keysOfRelation(list_, universe_);
        std::vector<IdSet> expected;
        for (Mask key : facts_.keys) {
            expected.push_back(idsOf(key));
        }
        if (!keys.workedOut || keys.keys != expected || keys.prime != idsOf(facts_.prime)) {
            fault("keys or prime names differ from the minimal superkeys");
        }
        // By hand: the names of no rhs, then each name in name order that those held do not
        // determine, then the names added shrunk in name order.
        Mask inRhs = 0;
        for (const MaskDependency& dependency : dependencies_) {
            inRhs |= dependency.rhs;
        }
        // Names in no rhs never enter a closure they did not start in, so they lie in every key,
        // and the start holds all of them.
        Mask key = relation_ & ~inRhs;
        Mask added = 0;
        // Example: universe 2 with 0->1 and 1->0 starts from the empty set. Id 0 is not
        // determined, so it is added; id 1 is then determined by {0}. {0} without 0 determines
        // nothing, so the key stays {0}.
        for (AttributeId id = 0; id < universe_; ++id) {
            const Mask name = Mask{1} << id;
            if ((closureOf(key, dependencies_) & name) == 0) {
                key |= name;
                added |= name;
            }
        }
        // Only added names are tried for removal, lowest id first; a name goes when the rest still
        // determines it.
        for (AttributeId id = 0; id < universe_; ++id) {
            const Mask rest = key & ~(Mask{1} << id);
            if ((added >> id & 1) != 0 && (closureOf(rest, dependencies_) >> id & 1) != 0) {
                key = rest;
            }
        }
        if (oneKeyOfRelation(list_, universe_) != idsOf(key)) {
            fault("one key is not the superkey built upward, shrunk in name order");
        }
        // Under a small budget the search may stop early. Each key it found must be a true key,
        // the keys must be sorted, prime must be the union of those found, and a search that
        // claims to be worked out must have found them all.
        partialKeys_ = keysOfRelation(list_, universe_, smallBudget);
        // Records whether the budget ran out.
        report.notWorkedOut = !partialKeys_.workedOut;
        Mask prime = 0;
        for (const IdSet& found : partialKeys_.keys) {
            prime |= maskOf(found);
            if (std::find(facts_.keys.begin(), facts_.keys.end(), maskOf(found)) ==
                facts_.keys.end()) {
                fault("a key found under a small budget is no key");
            }
        }
        if (partialKeys_.prime != idsOf(prime) ||
            !std::is_sorted(partialKeys_.keys.begin(), partialKeys_.keys.end()) ||
            (partialKeys_.workedOut && partialKeys_.keys != expected)) {
            fault("keys under a small budget out of order, or worked out but not all");
        }
    }

    bool impliedBy(const MaskDependency& dependency, const std::vector<MaskDependency>& list) {
        // True when the rhs lies in the closure of the lhs under list.
        return within(dependency.rhs, closureOf(dependency.lhs, list));
    }

    // Whether the list as given is a minimal cover: single new names on the right, no
    // extraneous lhs name, no dependency that the others imply.
    bool minimalAsGiven(const std::vector<MaskDependency>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const MaskDependency& dependency = list[i];
            if (std::popcount(dependency.rhs) != 1 || within(dependency.rhs, dependency.lhs)) {
                return false;
            }
            // A lhs of one name is not shrunk. For larger ones each single name is dropped in
            // turn, and any smaller lhs that still implies the rhs under the whole list makes the
            // list not minimal.
            for (Mask rest = dependency.lhs; rest != 0 && std::popcount(dependency.lhs) > 1;
                 rest &= rest - 1) {
                const Mask smaller = dependency.lhs & ~(rest & (~rest + 1));
                if (impliedBy({smaller, dependency.rhs}, list)) {
                    return false;
                }
            }
            // Redundancy is tested against the list without this entry, so a repeated dependency
            // is implied by its copy, and a list with repeats is never minimal.
            std::vector<MaskDependency> others = list;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            if (impliedBy(dependency, others)) {
                return false;
            }
        }
        return true;
    }

    // Two lists are equivalent when every subset of R has the same closure under both: 2 to the
    // power universe subsets, each closed under each list.
    bool equivalent(const std::vector<MaskDependency>& list) {
        for (Mask set : subsetsOf(relation_)) {
            if (closureOf(set, list) != closureOf(set, dependencies_)) {
                return false;
            }
        }
        return true;
    }

    void checkCover() {
        cover_ = minimalCover(list_, universe_);
        std::vector<MaskDependency> minimal;
        // Each cover dependency's from must index a given dependency whose lhs and rhs both
        // contain its own.
        for (const CoverDependency& dependency : cover_.minimal) {
            minimal.push_back({maskOf(dependency.lhs), maskOf(dependency.rhs)});
            if (dependency.from >= dependencies_.size() ||
                !within(minimal.back().rhs, dependencies_[dependency.from].rhs) ||
                !within(minimal.back().lhs, dependencies_[dependency.from].lhs)) {
                fault("cover dependency " + shown(dependency) + " not from its dependency");
            }
        }
        // The cover is held to the definitions: equivalent to the given list and minimal as it
        // stands.
        if (!equivalent(minimal) || !minimalAsGiven(minimal)) {
            fault("the minimal cover is not an equivalent minimal cover");
        }
        // A list that is already minimal must come back unchanged, with entry i taking from i.
        if (minimalAsGiven(dependencies_)) {
            report.alreadyMinimal = true;
            std::vector<CoverDependency> itself;
            for (std::size_t i = 0; i < dependencies_.size(); ++i) {
                itself.push_back(
                    CoverDependency{idsOf(dependencies_[i].lhs), idsOf(dependencies_[i].rhs), i});
            }
            if (cover_.minimal != itself) {
                fault("a minimal list did not come back as itself");
            }
        }
        // The canonical cover: the minimal one merged by lhs, in order of first appearance.
        std::vector<CoverDependency> merged;
        // Merging keeps each lhs at the place of its first appearance; the rhs union goes through
        // a mask, so its ids come out ascending.
        for (const CoverDependency& dependency : cover_.minimal) {
            auto at = std::find_if(merged.begin(), merged.end(), [&](const CoverDependency& m) {
                return m.lhs == dependency.lhs;
            });
            if (at == merged.end()) {
                merged.push_back(dependency);
            } else {
                at->rhs = idsOf(maskOf(at->rhs) | maskOf(dependency.rhs));
            }
        }
        if (cover_.canonical != merged) {
            fault("the canonical cover is not the minimal one merged by lhs");
        }
        // Only extraneous and redundant steps show a closure, and a step shows one exactly when
        // its closure index lies inside closures; any other step must carry an index past the end.
        for (const CoverStep& step : cover_.steps) {
            const bool shows =
                step.action == CoverAction::extraneous || step.action == CoverAction::redundant;
            if (shows != (step.closure < cover_.closures.size())) {
                fault("a step shows a closure it should not, or none where it should");
                continue;
            }
            const Mask closure = shows ? maskOf(cover_.closures[step.closure]) : Mask{};
            // An extraneous step's closure is that of its lhs without its names, and must hold its
            // rhs. A redundant step's closure must hold its rhs and lie within the closure of its
            // full lhs. Other actions have nothing to check here.
            const bool holds =
                step.action == CoverAction::extraneous
                    ? closure == closureOf(maskOf(step.lhs) & ~maskOf(step.names), dependencies_) &&
                          within(maskOf(step.rhs), closure)
                : step.action == CoverAction::redundant
                    ? within(maskOf(step.rhs), closure) &&
                          within(closure, closureOf(maskOf(step.lhs), dependencies_))
                    : true;
            if (!holds) {
                fault("a step's closure does not show why it was taken");
            }
        }
    }

    void checkNormalForm() {
        // With all keys, the form must be certain and match the definition. With keys from the
        // small budget, an uncertain answer passes and only a certain one must match.
        const RelationKeys keys = keysOfRelation(list_, universe_);
        const RelationNormalForm form = normalFormOfRelation(list_, cover_, keys, universe_);
        const RelationForm expected = formOf(facts_);
        if (form.form != expected || !form.certain) {
            fault("normal form " + std::to_string(static_cast<int>(form.form)) +
                  ", by definition " + std::to_string(static_cast<int>(expected)));
        }
        checkViolation(form);
        const RelationNormalForm partial =
            normalFormOfRelation(list_, cover_, partialKeys_, universe_);
        if (partial.certain && partial.form != expected) {
            fault("a normal form from some keys said certain and wrong");
        }
    }

    void checkViolation(const RelationNormalForm& form) {
        // A violation must be present exactly when the relation is not in BCNF, and it must break
        // the form just above the one reported.
        if (form.violation.has_value() != (form.form != RelationForm::boyceCodd)) {
            fault("a violation exactly when not in BCNF");
            return;
        }
        if (!form.violation) {
            return;
        }
        const Mask lhs = maskOf(form.violation->lhs);
        const Mask rhs = maskOf(form.violation->rhs);
        const std::size_t from = form.violation->from;
        const bool superkey = closureOf(lhs, dependencies_) == relation_;
        // Every violation needs a single rhs name outside its lhs, implied by that lhs, a lhs that
        // is no superkey, and a from naming a given dependency whose rhs holds the name; this
        // breaks BCNF.
        bool breaks = std::popcount(rhs) == 1 && !within(rhs, lhs) &&
                      within(rhs, closureOf(lhs, dependencies_)) && !superkey &&
                      from < dependencies_.size() && within(rhs, dependencies_[from].rhs);
        // Below third normal form the name must also be non-prime, which breaks 3NF.
        if (form.form != RelationForm::third) {
            breaks = breaks && !within(rhs, facts_.prime);
        }
        // In first normal form the lhs must also be a proper part of a key, which breaks 2NF.
        if (form.form == RelationForm::first) {
            breaks = breaks && std::any_of(facts_.keys.begin(), facts_.keys.end(), [&](Mask key) {
                         return within(lhs, key) && lhs != key;
                     });
        }
        if (!breaks) {
            fault("the violation " + shown(*form.violation) + " does not break the next form");
        }
    }

    // Every scheme of `schemes` in `form` on its exact projection, R covered, the join lossless.
    void checkDecomposition(const std::vector<Mask>& schemes, RelationForm form,
                            const std::string& what) {
        Mask covered = 0;
        for (Mask scheme : schemes) {
            covered |= scheme;
            // Each scheme's form comes from the definition on the closure projected onto it; the
            // comparison takes a larger enum value as the stronger form.
            const RelationForm has = formOf(factsOf(scheme, dependencies_));
            if (static_cast<int>(has) < static_cast<int>(form)) {
                fault(what + ": scheme " + shown(scheme) + " is not in the form");
            }
        }
        // R without names has nothing to lose: no scheme at all decomposes it.
        if (covered != relation_ ||
            (universe_ != 0 && !losslessByChase(schemes, relation_, dependencies_, universe_))) {
            fault(what + ": not a lossless decomposition of R");
        }
    }

    void checkSynthesis() {
        // Synthesizes 3NF schemes from the canonical cover and one key. The Decomposition built
        // alongside feeds preservesDependency.
        const IdSet key = oneKeyOfRelation(list_, universe_);
        const std::vector<SynthesizedScheme> synthesis =
            synthesizeThirdNormalForm(cover_, key, universe_);
        std::vector<Mask> schemes;
        Decomposition decomposition;
        std::vector<std::size_t> from;
        bool anyKeyScheme = false;
        for (const SynthesizedScheme& scheme : synthesis) {
            schemes.push_back(maskOf(scheme.names));
            decomposition.beginSet();
            for (AttributeId id : scheme.names) {
                decomposition.insertAttribute(id);
            }
            from.insert(from.end(), scheme.from.begin(), scheme.from.end());
            // Each canonical dependency that a scheme names as a source must lie inside that
            // scheme.
            for (std::size_t index : scheme.from) {
                const CoverDependency& dependency = cover_.canonical[index];
                if (!within(maskOf(dependency.lhs) | maskOf(dependency.rhs), schemes.back())) {
                    fault("synthesis: a scheme lacks a dependency it came from");
                }
            }
            // The key scheme must be exactly the key and name no source dependency.
            if (scheme.key && (scheme.names != key || !scheme.from.empty())) {
                fault("synthesis: the key scheme is not the key");
            }
            anyKeyScheme = anyKeyScheme || scheme.key;
        }
        // Once sorted, the sources must read 0, 1, 2, ..., as many as the canonical cover has, so
        // each canonical dependency sits in one scheme only.
        std::sort(from.begin(), from.end());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i] != i || from.size() != cover_.canonical.size()) {
                fault("synthesis: not every canonical dependency in one scheme");
                break;
            }
        }
        // Equal schemes lie inside each other, so a repeated scheme fails here too.
        for (std::size_t i = 0; i < schemes.size(); ++i) {
            for (std::size_t j = 0; j < schemes.size(); ++j) {
                if (i != j && within(schemes[i], schemes[j])) {
                    fault("synthesis: a scheme inside another");
                }
            }
        }
        // A key scheme is wanted exactly when no other scheme's names determine R; an empty
        // universe is exempt from this rule.
        const bool otherHoldsKey =
            std::any_of(synthesis.begin(), synthesis.end(), [&](const SynthesizedScheme& scheme) {
                return !scheme.key && closureOf(maskOf(scheme.names), dependencies_) == relation_;
            });
        if (anyKeyScheme == otherHoldsKey && universe_ != 0) {
            fault("synthesis: a key scheme exactly when no other holds a key");
        }
        // Preservation is checked for each given dependency, against the given list rather than
        // the cover.
        for (const FunctionalDependency& dependency : list_) {
            if (!preservesDependency(decomposition, dependency, list_)) {
                fault("synthesis: a dependency is lost");
            }
        }
        checkDecomposition(schemes, RelationForm::third, "synthesis");
    }

    // The violation of `scheme` that the textbook splits on: the list's first dependency, in
    // file order, that breaks BCNF inside the scheme, on the first of its rhs names there (else
    // the first name its closure adds); else the first in name order among lhs of names of some
    // lhs, its lhs then made as small as it goes. lhs 0 when the scheme is in BCNF.
    MaskDependency firstViolation(Mask scheme) {
        // Tries the given dependencies in file order on the closure projected onto the scheme;
        // chosen & (~chosen + 1) keeps the lowest bit, the first name in name order. Example:
        // scheme {0,1,2} with 0->1 gives lhs {0} and rhs {1}, since {0}'s closure {0,1} adds 1 and
        // is not the scheme.
        for (const MaskDependency& dependency : dependencies_) {
            if (!within(dependency.lhs, scheme)) {
                continue;
            }
            const Mask closure = closureOf(dependency.lhs, dependencies_) & scheme;
            const Mask added = closure & ~dependency.lhs;
            if (closure != scheme && added != 0) {
                const Mask own = dependency.rhs & added;
                const Mask chosen = own != 0 ? own : added;
                return {dependency.lhs, chosen & (~chosen + 1)};
            }
        }
        // When no listed lhs breaks the scheme, the candidates are the subsets of its names that
        // appear in some lhs, tried in name order.
        std::vector<Mask> sets = subsetsOf(scheme & lhsNames_);
        std::sort(sets.begin(), sets.end(), nameOrder);
        for (Mask set : sets) {
            const Mask closure = closureOf(set, dependencies_) & scheme;
            const Mask added = closure & ~set;
            if (closure != scheme && added != 0) {
                const Mask name = added & (~added + 1);
                // Each id is dropped, lowest first, whenever the smaller set still determines the
                // chosen name.
                for (std::size_t id = 0; id < universe_; ++id) {
                    const Mask without = set & ~(Mask{1} << id);
                    if (without != set && (closureOf(without, dependencies_) & name) != 0) {
                        set = without;
                    }
                }
                return {set, name};
            }
        }
        // Callers read a zero rhs as no violation.
        return {0, 0};
    }

    void checkBcnf(std::size_t budget, bool exactWanted) {
        // Replays the splits on a working list that starts as R, each split replacing its scheme
        // in place by the parts it keeps; the final list must equal the reported schemes.
        const BcnfDecomposition bcnf = decomposeIntoBcnf(list_, universe_, budget);
        const std::string what = exactWanted ? "BCNF" : "BCNF under a small budget";
        if (exactWanted && !bcnf.exact) {
            fault(what + ": not exact");
        }
        std::vector<Mask> schemes{relation_};
        std::size_t settled = 0;
        for (const BcnfSplit& split : bcnf.splits) {
            const Mask scheme = maskOf(split.scheme);
            const Mask lhs = maskOf(split.violation.lhs);
            const Mask rhs = maskOf(split.violation.rhs);
            const Mask closure = closureOf(lhs, dependencies_) & scheme;
            // The schemes before the last one split are settled: a scheme that repeats one of
            // them is this one.
            const auto at = std::find(schemes.begin() + static_cast<std::ptrdiff_t>(settled),
                                      schemes.end(), scheme);
            // settled becomes the position of the scheme just split, so the next split is searched
            // from there on.
            settled = static_cast<std::size_t>(at - schemes.begin());
            if (at == schemes.end()) {
                fault(what + ": a split of no scheme");
                return;
            }
            // A split on the violation X -> A takes the closure of X within the scheme as one
            // part, and X with the rest of the scheme as the other. Example: scheme {0,1,2,3} on
            // {0}->{1} with closure {0,1} gives {0,1} and {0,2,3}.
            Mask first = closure;
            Mask second = lhs | (scheme & ~closure);
            bool genuine = split.violates && closure != scheme;
            // A split on a pair, not on a violation, gives the parts X with A and the scheme
            // without A. It is allowed only in a run that is not exact, and only when X is a
            // superkey of the scheme.
            if (!split.violates) {
                report.splitByPairs = true;
                first = lhs | rhs;
                second = scheme & ~rhs;
                genuine = !bcnf.exact && closure == scheme;
            }
            if (!genuine || !within(lhs | rhs, scheme) || within(rhs, lhs) ||
                std::popcount(rhs) != 1 || !within(rhs, closure) || maskOf(split.first) != first ||
                maskOf(split.second) != second) {
                fault(what + ": split of " + shown(scheme) + " on " + shown(split.violation) +
                      " is no split on a violation");
                return;
            }
            // An exact run must split the first scheme in the list that has a violation, on the
            // violation firstViolation picks for it.
            if (bcnf.exact) {
                const auto firstBroken = std::find_if(schemes.begin(), schemes.end(), [&](Mask s) {
                    return firstViolation(s).rhs != 0;
                });
                const MaskDependency expected = firstViolation(scheme);
                if (firstBroken != at || expected.lhs != lhs || expected.rhs != rhs) {
                    fault(what + ": split of " + shown(scheme) + " on " + shown(split.violation) +
                          " is not the first scheme's first violation");
                }
            }
            // A part inside another scheme of the list adds nothing to the join and is dropped.
            const auto insideAnother = [&](Mask part) {
                for (auto other = schemes.begin(); other != schemes.end(); ++other) {
                    if (other != at && within(part, *other)) {
                        return true;
                    }
                }
                return false;
            };
            // Each part's dropped flag must equal whether the part lies in some other scheme of
            // the list, the scheme being split excluded.
            if (split.firstDropped != insideAnother(first) ||
                split.secondDropped != insideAnother(second)) {
                fault(what + ": split of " + shown(scheme) + " drops the wrong parts");
                return;
            }
            std::vector<Mask> staying;
            if (!split.firstDropped) {
                staying.push_back(first);
            }
            if (!split.secondDropped) {
                staying.push_back(second);
            }
            // The kept parts take the split scheme's place, first before second.
            const auto place = schemes.erase(at);
            schemes.insert(place, staying.begin(), staying.end());
        }
        std::vector<Mask> result;
        for (const IdSet& scheme : bcnf.schemes) {
            result.push_back(maskOf(scheme));
        }
        if (result != schemes) {
            fault(what + ": the schemes are not what the splits leave");
        }
        checkDecomposition(result, RelationForm::boyceCodd, what);
    }

    NormalizationReport report;

  private:
    const DependencyList& list_;
    std::size_t universe_;
    Mask relation_;
    Mask lhsNames_ = 0;
    std::vector<MaskDependency> dependencies_;
    SchemeFacts facts_;
    RelationKeys partialKeys_;
    MinimalCover cover_;
};

}  // namespace

NormalizationReport checkNormalization(const DependencyList& dependencies, std::size_t universe,
                                       std::size_t smallBudget) {
    // Relations above kLargestCheckedRelation names get an empty report. The calls below run in
    // the order the Checker's shared state needs; BCNF runs twice, at kBcnfBudget where it must be
    // exact and at smallBudget where it may stop early.
    if (universe > kLargestCheckedRelation) {
        return {};
    }
    Checker checker(dependencies, universe);
    checker.checkClosures();
    checker.checkKeys(smallBudget);
    checker.checkCover();
    checker.checkNormalForm();
    checker.checkSynthesis();
    checker.checkBcnf(kBcnfBudget, true);
    checker.checkBcnf(smallBudget, false);
    return checker.report;
}

DependencyList randomRelationProblem(std::uint64_t seed, std::size_t& universe) {
    // Draws a universe from 2 up to kLargestCheckedRelation, written back through the reference,
    // and from zero up to twice as many dependencies as names.
    std::mt19937_64 random(seed);
    const auto below = [&](std::size_t bound) {
        return static_cast<std::size_t>(random() % bound);
    };
    universe = 2 + below(kLargestCheckedRelation - 1);
    // Half the lists have single names on the right and no trivial part, so that many are
    // minimal covers as given.
    const bool singleRight = below(2) == 0;
    const std::size_t count = below(2 * universe + 1);
    DependencyList dependencies;
    for (std::size_t i = 0; i < count; ++i) {
        Mask lhs = 0;
        // below(below(3) + 1) is 0 to 2, weighted toward 0, so a lhs of one name comes out 11
        // times in 18 before the cap at universe.
        const std::size_t lhsSize = std::min(universe, 1 + below(below(3) + 1));
        // Names are drawn until the lhs has that many distinct ones; a repeated draw just loops
        // again.
        while (static_cast<std::size_t>(std::popcount(lhs)) < lhsSize) {
            lhs |= Mask{1} << below(universe);
        }
        Mask rhs = 0;
        const std::size_t rhsSize = singleRight ? 1 : std::min(universe, 1 + below(3));
        while (static_cast<std::size_t>(std::popcount(rhs)) < rhsSize) {
            const Mask name = Mask{1} << below(universe);
            // With single right sides the rhs name must lie outside the lhs, unless the lhs holds
            // every name; then no such name exists, and the loop would otherwise never end.
            if (!singleRight || (name & lhs) == 0 || lhsSize == universe) {
                rhs |= name;
            }
        }
        const IdSet left = idsOf(lhs);
        const IdSet right = idsOf(rhs);
        dependencies.append(left, right);
    }
    return dependencies;
}

// Dependencies as id masks joined by "; ", e.g. "{0}->{1}; {0,2}->{1}".
std::string describeRelationProblem(const DependencyList& dependencies) {
    std::string text;
    for (const FunctionalDependency& dependency : dependencies) {
        text += text.empty() ? "" : "; ";
        text += shown(maskOf(dependency.lhs));
        text += "->";
        text += shown(maskOf(dependency.rhs));
    }
    return text;
}

std::string checkNormalizationOfText(std::string_view problemText) {
    const testing::ReadProblem problem = testing::readWholeProblem(problemText);
    // Problems with too many names or more than 24 dependencies are skipped and return "", the
    // same as a problem with no fault; the small budget is 40.
    if (problem.universe() > kLargestCheckedRelation || problem.dependencies.size() > 24) {
        return "";
    }
    return checkNormalization(problem.dependencies, problem.universe(), 40).faults;
}

}  // namespace fdpreserve
