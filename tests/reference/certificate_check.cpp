// checkCertificates: the explanation engine's answers replayed step by step over name sets.
#include "reference/certificate_check.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "reasoning/explanation.h"
#include "reasoning/preserves_dependency.h"
#include "reference/textbook_preservation.h"

namespace fdpreserve {
namespace {

// The standard set algorithms need both ranges in the same sorted order; inserting at the end
// keeps the result in that order.
NameSet intersection(const NameSet& first, const NameSet& second) {
    NameSet common;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::inserter(common, common.end()));
    return common;
}

NameSet difference(const NameSet& first, const NameSet& second) {
    NameSet rest;
    std::set_difference(first.begin(), first.end(), second.begin(), second.end(),
                        std::inserter(rest, rest.end()));
    return rest;
}

// An empty candidate is always held, so an empty rhs counts as reached.
bool holdsAll(const NameSet& container, const NameSet& candidate) {
    return std::includes(container.begin(), container.end(), candidate.begin(), candidate.end());
}

// The textbook closure, each start set taken once: the closedness test asks for the same shares
// of schemes over and over.
class SlowClosures {
  public:
    // Only a reference to the dependencies is kept, so the vector must outlive this cache.
    explicit SlowClosures(const std::vector<NameDependency>& dependencies)
        : dependencies_(dependencies) {}
    const NameSet& of(const NameSet& start) {
        // try_emplace inserts a default entry only on the first request for a start set, which is
        // then filled once. Map nodes do not move on later inserts, so returned references stay
        // valid.
        const auto [entry, isNew] = closures_.try_emplace(start);
        if (isNew) {
            entry->second = textbookClosure(start, dependencies_);
        }
        return entry->second;
    }

  private:
    const std::vector<NameDependency>& dependencies_;
    std::map<NameSet, NameSet> closures_;
};

// One explanation against the definitions; `what` opens every line it writes.
class CertificateCheck {
  public:
    CertificateCheck(const ToolProblem& tool, const NameProblem& lists, SlowClosures& closures,
                     std::ostream& failures)
        : tool_(tool), lists_(lists), closures_(closures), failures_(failures) {}

    void check(const std::string& what, const NameDependency& dependency,
               const DependencyExplanation& explanation) {
        // fail() prefixes every line with the label passed to the current call.
        what_ = &what;
        checkAscending("reached", explanation.reached);
        checkAscending("missing", explanation.missing);
        checkAscending("repair", explanation.repair);
        // The reached set is rebuilt from lhs and the steps rather than trusted from the
        // explanation, and the rebuilt set is what the closedness check uses.
        const NameSet reached = replaySteps(dependency, explanation);
        if (namesOf(explanation.reached) != reached) {
            fail() << "reached " << describeIds(explanation.reached) << ", but lhs and the adds "
                   << describeNames(reached) << "\n";
        }
        if (explanation.preserved) {
            checkDerivation(dependency, explanation);
        } else {
            checkClosedWithout(dependency, reached, explanation);
        }
    }

  private:
    std::ostream& fail() { return failures_ << *what_ << ": "; }

    NameSet namesOf(const std::vector<AttributeId>& ids) const {
        NameSet names;
        for (AttributeId id : ids) {
            names.insert(std::string(tool_.names.name(id)));
        }
        return names;
    }
    std::string describeIds(const std::vector<AttributeId>& ids) const {
        return describeNames(namesOf(ids));
    }

    // Ascending ids are name order, which is how a report prints them.
    void checkAscending(const std::string& which, const std::vector<AttributeId>& ids) {
        // greater_equal stops at the first pair that is not strictly rising: [1,3,3] is caught at
        // (3,3) and [2,1] at (2,1).
        if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) != ids.end()) {
            fail() << which << " is not ascending without repeats\n";
        }
    }

    // Replays the steps by definition and returns lhs with every step's adds.
    NameSet replaySteps(const NameDependency& dependency,
                        const DependencyExplanation& explanation) {
        NameSet reached = dependency.lhs;
        for (std::size_t i = 0; i < explanation.steps.size(); ++i) {
            const DerivationStep& step = explanation.steps[i];
            const std::string which = "step " + std::to_string(i + 1);
            checkAscending(which + " from", step.from);
            checkAscending(which + " adds", step.adds);
            // An out-of-range scheme ends the replay with what was reached so far, and later steps
            // go unchecked.
            if (step.scheme >= lists_.schemes.size()) {
                fail() << which << " names scheme " << step.scheme << " of "
                       << lists_.schemes.size() << "\n";
                return reached;
            }
            const NameSet& scheme = lists_.schemes[step.scheme];
            const NameSet from = namesOf(step.from);
            const NameSet adds = namesOf(step.adds);
            // Take reached {A}, scheme {A,B} and A->B: shared is {A}; the closure of {A} is {A,B},
            // its part in the scheme is {A,B}, and less reached that is {B}, which adds must
            // equal. derived starts from the claimed from, not from shared, so each rule is judged
            // on its own.
            const NameSet shared = intersection(reached, scheme);
            const NameSet derived = difference(intersection(closures_.of(from), scheme), reached);
            if (from != shared) {
                fail() << which << " with scheme " << step.scheme << " from " << describeNames(from)
                       << ", but the scheme shares " << describeNames(shared) << " with "
                       << describeNames(reached) << "\n";
            }
            if (adds.empty() || adds != derived) {
                fail() << which << " with scheme " << step.scheme << " adds " << describeNames(adds)
                       << ", by the slow closure " << describeNames(derived) << "\n";
            }
            // This is tested before the step's names are added, so the step that completes rhs
            // passes and any step after it fails.
            if (explanation.preserved && holdsAll(reached, dependency.rhs)) {
                fail() << which << " comes after rhs was reached\n";
            }
            // The claimed adds are applied even when wrong, so each later step is judged against
            // the state the explanation itself describes.
            reached.insert(adds.begin(), adds.end());
        }
        return reached;
    }

    void checkDerivation(const NameDependency& dependency,
                         const DependencyExplanation& explanation) {
        const NameSet reached = namesOf(explanation.reached);
        if (!holdsAll(reached, dependency.rhs)) {
            fail() << "preserved, but the steps reach only " << describeNames(reached) << "\n";
        }
        if (!explanation.missing.empty() || !explanation.repair.empty()) {
            fail() << "preserved, with missing " << describeIds(explanation.missing)
                   << " and repair " << describeIds(explanation.repair) << "\n";
        }
        // Backwards, what the steps after this one and rhs need from it.
        NameSet needed = dependency.rhs;
        // The loop counts down to 0 without unsigned wraparound. With rhs {C}, step 1 from {A}
        // adds {B}, and step 2 from {B} adds {C}: step 2 meets {C}, then needed becomes {B,C}, so
        // step 1's {B} is needed.
        for (std::size_t i = explanation.steps.size(); i-- > 0;) {
            const DerivationStep& step = explanation.steps[i];
            if (intersection(namesOf(step.adds), needed).empty()) {
                fail() << "step " << i + 1 << " adds nothing that rhs or a later step needs\n";
            }
            const NameSet from = namesOf(step.from);
            needed.insert(from.begin(), from.end());
        }
        // If rhs already lies in lhs, no steps may be given, and the single-scheme rule below is
        // skipped.
        if (holdsAll(dependency.lhs, dependency.rhs)) {
            if (!explanation.steps.empty()) {
                fail() << explanation.steps.size() << " steps, but rhs lies in lhs\n";
            }
            return;
        }
        NameSet both = dependency.lhs;
        both.insert(dependency.rhs.begin(), dependency.rhs.end());
        // If a scheme holds both lhs and rhs, the answer must be one step through the first such
        // scheme in list order.
        const auto holder =
            std::find_if(lists_.schemes.begin(), lists_.schemes.end(),
                         [&](const NameSet& scheme) { return holdsAll(scheme, both); });
        if (holder != lists_.schemes.end()) {
            const auto first = static_cast<std::size_t>(holder - lists_.schemes.begin());
            if (explanation.steps.size() != 1 || explanation.steps.front().scheme != first) {
                fail() << explanation.steps.size() << " steps, but scheme " << first
                       << " holds lhs and rhs, the first that does\n";
            }
        }
    }

    void checkClosedWithout(const NameDependency& dependency, const NameSet& reached,
                            const DependencyExplanation& explanation) {
        // A not-preserved answer must stop at a set that contains lhs but falls short of rhs.
        if (!holdsAll(reached, dependency.lhs) || holdsAll(reached, dependency.rhs)) {
            fail() << "not preserved, with reached " << describeNames(reached) << "\n";
        }
        const NameSet missing = difference(dependency.rhs, reached);
        if (namesOf(explanation.missing) != missing) {
            fail() << "missing " << describeIds(explanation.missing) << ", rhs less reached "
                   << describeNames(missing) << "\n";
        }
        NameSet repair = dependency.lhs;
        repair.insert(missing.begin(), missing.end());
        if (namesOf(explanation.repair) != repair) {
            fail() << "repair " << describeIds(explanation.repair) << ", lhs with missing "
                   << describeNames(repair) << "\n";
        }
        // The reached set must be closed: no scheme's share of it may derive a further name inside
        // that scheme. The same shares come up again and again, which the closure cache absorbs.
        for (std::size_t i = 0; i < lists_.schemes.size(); ++i) {
            const NameSet& scheme = lists_.schemes[i];
            const NameSet shared = intersection(reached, scheme);
            const NameSet more = difference(intersection(closures_.of(shared), scheme), reached);
            if (!more.empty()) {
                fail() << "reached " << describeNames(reached) << ", but scheme " << i << " adds "
                       << describeNames(more) << "\n";
            }
        }
    }

    const ToolProblem& tool_;
    const NameProblem& lists_;
    SlowClosures& closures_;
    std::ostream& failures_;
    const std::string* what_ = nullptr;
};

}  // namespace

// lists.dependencies is indexed alongside tool.dependencies, so both must have the same length and
// order, which checkAgreement ensures by comparing the lists first.
void checkCertificates(const ToolProblem& tool, const NameProblem& lists, std::ostream& failures) {
    SlowClosures closures(lists.dependencies);
    CertificateCheck certificates(tool, lists, closures, failures);
    // One explainer serves every dependency, so any state it keeps carries from one call to the
    // next; the reverse pass below catches answers that depend on it.
    Explainer explainer(tool);
    std::vector<DependencyExplanation> explanations;
    std::size_t index = 0;
    for (const FunctionalDependency& dependency : tool.dependencies) {
        const NameDependency& named = lists.dependencies[index];
        const std::string what = "explanation of dependency " + std::to_string(index + 1) + " " +
                                 describeNames(named.lhs) + " -> " + describeNames(named.rhs);
        // Answers are stored in order so the second pass can compare each one by index.
        explanations.push_back(explainer.explain(dependency));
        const DependencyExplanation& explanation = explanations.back();
        const bool preserved =
            preservesDependency(tool.decomposition, dependency, tool.dependencies);
        if (explanation.preserved != preserved) {
            failures << what << ": preserved=" << explanation.preserved
                     << ", preservesDependency says " << preserved << "\n";
        }
        certificates.check(what, named, explanation);
        ++index;
    }

    // Whatever one explanation leaves behind must not change the next: asked again in the other
    // order, every answer is the same.
    const std::vector<FunctionalDependency> backwards(tool.dependencies.begin(),
                                                      tool.dependencies.end());
    // Asking again from the last dependency to the first puts each question after different
    // earlier calls, so an answer that depends on leftover state differs from the stored one.
    for (std::size_t i = backwards.size(); i-- > 0;) {
        if (explainer.explain(backwards[i]) != explanations[i]) {
            failures << "dependency " << i + 1 << " explained again gives another answer\n";
        }
    }
}

}  // namespace fdpreserve
