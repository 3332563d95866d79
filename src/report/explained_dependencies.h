// ExplainedDependencies: every dependency of a problem explained before a report begins, so that
// the report can open with the verdict and the number of lost dependencies.
#pragma once

#include <cstddef>

#include "problem/problem.h"
#include "reasoning/explanation.h"
#include "report/packed_explanations.h"
#include "util/deadline.h"

namespace fdpreserve {

// A report needs the verdict before its first explanation but has to stream the explanations,
// since a problem may have thousands of dependencies over millions of names. So the explanations
// of a first pass are kept, from the first dependency on, packed (PackedExplanations), while
// together they fit in a budget of bytes; past it only the count of lost dependencies is kept,
// and the rest are explained again when the report walks them. An ordinary problem is explained
// once; a huge one costs at most a second pass and never more memory than the budget and one
// explanation.
class ExplainedDependencies {
  public:
    // Holding is cheap beside a second pass. On a chain of 2,000 names whose 2,399 dependencies
    // include 400 lost ones that each reach every name, keeping all explanations added 3.3 MB to
    // the peak memory (as vectors), while explaining them again took the run from 46 s to 102 s.
    // The budget holds twenty times that, and is small beside a problem whose explanations
    // outgrow it.
    static constexpr std::size_t kDefaultKeptBytes = std::size_t{64} << 20;

    // Explains every dependency of `problem`, which must outlive this object; the first pass
    // counts against `deadline` when given, the walks never do.
    explicit ExplainedDependencies(const Problem& problem,
                                   std::size_t keptBytes = kDefaultKeptBytes,
                                   Deadline* deadline = nullptr);

    std::size_t lostCount() const { return lostCount_; }
    bool allPreserved() const { return lostCount_ == 0; }
    // How many explanations the first pass kept: the first ones in file order.
    std::size_t keptCount() const { return kept_.size(); }
    // How often a dependency was explained so far: once each in the first pass, then once for
    // every walked dependency that was not kept. What the budget costs in time.
    std::size_t explanationsMade() const { return explanationsMade_; }

    // Calls visit(index, dependency, explanation) for every dependency in file order, index
    // counting from 0, until a call returns false. Kept explanations are handed out as they are,
    // the others explained again, so a walk can be repeated.
    template <class Visit>
    void forEach(Visit visit) {
        std::size_t index = 0;
        for (const FunctionalDependency& dependency : problem_.dependencies) {
            bool goOn = true;
            if (index < kept_.size()) {
                kept_.read(index, dependency, unpacked_);
                goOn =
                    visit(index, dependency, static_cast<const DependencyExplanation&>(unpacked_));
            } else {
                ++explanationsMade_;
                goOn = visit(index, dependency, explainer_.explain(dependency));
            }
            if (!goOn) {
                return;
            }
            ++index;
        }
    }

  private:
    const Problem& problem_;
    Explainer explainer_;
    PackedExplanations kept_;
    DependencyExplanation unpacked_;  // the kept explanation a walk hands out
    std::size_t lostCount_ = 0;
    std::size_t explanationsMade_ = 0;
};

}  // namespace fdpreserve
