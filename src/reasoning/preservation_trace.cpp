// PassTracer: the textbook's passes, every scheme of every pass written down.
#include "reasoning/preservation_trace.h"

#include <algorithm>
#include <iterator>

#include "reasoning/internal/indexed_closure.h"

namespace fdpreserve {

PassTracer::PassTracer(const Decomposition& decomposition, const DependencyList& dependencies,
                       std::size_t universe, std::size_t totalRowLimit, std::size_t nameLimit)
    : decomposition_(decomposition),
      rowsLeft_(totalRowLimit),
      namesLeft_(nameLimit),
      closure_(std::make_unique<internal::IndexedClosure>(dependencies, universe)),
      inResult_(universe, 0),
      inClosure_(universe, 0) {
    for (std::size_t name = 0; name < closure_->mentionedCount(); ++name) {
        everyMentioned_.push_back(static_cast<std::uint32_t>(name));
    }
}

PassTracer::~PassTracer() = default;

void PassTracer::closureOf(const std::vector<AttributeId>& shared,
                           std::vector<AttributeId>& closure) {
    closure.clear();
    start_.clear();
    for (AttributeId id : shared) {
        const std::uint32_t name = closure_->localName(id);
        if (name != internal::IndexedClosure::kUnmentioned) {
            start_.push_back(name);
        }
    }
    found_.clear();
    closure_->findInClosure(start_, everyMentioned_, found_);
    // Local names follow id order, so found_ is ascending; the names of `shared` that no
    // dependency mentions join it in order.
    std::vector<AttributeId> derived;
    derived.reserve(found_.size());
    for (std::uint32_t name : found_) {
        derived.push_back(closure_->id(name));
    }
    std::set_union(derived.begin(), derived.end(), shared.begin(), shared.end(),
                   std::back_inserter(closure));
}

PreservationTrace PassTracer::trace(const FunctionalDependency& dependency, std::size_t rowLimit) {
    PreservationTrace trace;
    std::vector<AttributeId> result(dependency.lhs.begin(), dependency.lhs.end());
    for (AttributeId id : result) {
        inResult_[id] = 1;
    }
    for (std::size_t pass = 1;; ++pass) {
        bool added = false;
        std::size_t index = 0;
        for (AttributeSetView scheme : decomposition_) {
            if (trace.rows.size() == rowLimit || rowsLeft_ == 0) {
                trace.complete = false;
                break;
            }
            TraceRow row;
            row.pass = pass;
            row.scheme = index++;
            for (AttributeId id : scheme) {
                if (inResult_[id] != 0) {
                    row.shared.push_back(id);
                }
            }
            // A row that cannot fit the names left ends the trace below: no closure is taken for
            // it, as a file that spent its names would otherwise take one per dependency.
            if (row.shared.size() > namesLeft_) {
                rowsLeft_ = 0;
                trace.complete = false;
                break;
            }
            closureOf(row.shared, row.closure);
            for (AttributeId id : row.closure) {
                inClosure_[id] = 1;
            }
            for (AttributeId id : scheme) {
                if (inClosure_[id] != 0 && inResult_[id] == 0) {
                    row.adds.push_back(id);
                }
            }
            for (AttributeId id : row.closure) {
                inClosure_[id] = 0;
            }
            for (AttributeId id : row.adds) {
                inResult_[id] = 1;
                result.push_back(id);
            }
            const std::size_t listed = row.shared.size() + row.closure.size() + row.adds.size();
            if (rowsLeft_ == 0 || listed > namesLeft_) {
                // The names this row added to the result stay there: the trace ends here anyway.
                rowsLeft_ = 0;
                trace.complete = false;
                break;
            }
            --rowsLeft_;
            namesLeft_ -= listed;
            added = added || !row.adds.empty();
            trace.rows.push_back(std::move(row));
        }
        if (!trace.complete || !added) {
            break;
        }
    }
    for (AttributeId id : result) {
        inResult_[id] = 0;
    }
    return trace;
}

}  // namespace fdpreserve
