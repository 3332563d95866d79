// PreservationTrace: the preservation test of one dependency pass by pass, as textbooks teach it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "attributes/attribute_names.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

namespace internal {
class IndexedClosure;
}  // namespace internal

// One scheme of one pass: `shared` is the result so far inside the scheme (result ∩ Ri),
// `closure` its closure under the whole list, `adds` the names of the scheme in that closure that
// the result lacks (possibly none). `pass` counts from 1, `scheme` is the scheme's place in the
// decomposition from 0; every set lists ids ascending, which is name order.
struct TraceRow {
    std::size_t pass = 0;
    std::size_t scheme = 0;
    std::vector<AttributeId> shared;
    std::vector<AttributeId> closure;
    std::vector<AttributeId> adds;

    friend bool operator==(const TraceRow&, const TraceRow&) = default;
};

// The rows of "result := lhs; repeat: for each scheme Ri in turn, result := result ∪
// ((result ∩ Ri)+ ∩ Ri), until a pass adds nothing": every scheme of every pass, the last pass the
// one that adds nothing. `complete` is false when the rows stopped at the limit first.
struct PreservationTrace {
    std::vector<TraceRow> rows;
    bool complete = true;

    friend bool operator==(const PreservationTrace&, const PreservationTrace&) = default;
};

// Traces one dependency at a time over one problem. Unlike the verdict and the explanations it
// takes no shortcut: a row for every scheme, and passes until nothing is added, even after the
// rhs is reached, so that the rows are the ones a student writes by hand.
class PassTracer {
  public:
    // Past this many rows a trace stops: it is for problems of homework size.
    static constexpr std::size_t kRowLimit = 1000;
    // All the traces of one tracer hold at most this many rows and list at most this many names
    // in their rows' sets, together, so that the passes of a whole file stay within some megabytes
    // however long its chains or wide its schemes; past either, every trace stops (incomplete)
    // before the row that would exceed it.
    static constexpr std::size_t kTotalRowLimit = 100000;
    static constexpr std::size_t kNameLimit = 1000000;

    // Every id of both lists must be below `universe`. The tracer looks into the decomposition's
    // storage, which must outlive it unchanged; the dependency list may go.
    PassTracer(const Decomposition& decomposition, const DependencyList& dependencies,
               std::size_t universe, std::size_t totalRowLimit = kTotalRowLimit,
               std::size_t nameLimit = kNameLimit);
    ~PassTracer();
    PassTracer(const PassTracer&) = delete;
    PassTracer& operator=(const PassTracer&) = delete;

    // Any dependency whose sides hold ascending ids below the universe; only its lhs matters.
    PreservationTrace trace(const FunctionalDependency& dependency,
                            std::size_t rowLimit = kRowLimit);

  private:
    // The closure of `shared` under the whole list, ascending.
    void closureOf(const std::vector<AttributeId>& shared, std::vector<AttributeId>& closure);

    const Decomposition& decomposition_;
    std::size_t rowsLeft_;   // of the rows all traces may still hold
    std::size_t namesLeft_;  // of the names the rows of all traces may still list
    std::unique_ptr<internal::IndexedClosure> closure_;
    std::vector<std::uint32_t> everyMentioned_;  // every local name of closure_, ascending
    std::vector<unsigned char> inResult_;        // over the universe
    std::vector<unsigned char> inClosure_;       // over the universe
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> found_;
};

}  // namespace fdpreserve
