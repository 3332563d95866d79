// ExplanationState: the working state of one explanation, over the mentioned names and the kept
// schemes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "reasoning/internal/indexed_closure.h"
#include "reasoning/internal/scheme_index.h"

namespace fdpreserve::internal {

// What an explanation of lhs -> rhs knows while its steps are searched and shortened. Built once
// per problem; reset() forgets an explanation at the cost of what it marked, so that the memory
// serves the next one without a pass over the names or the schemes.
struct ExplanationState {
    using LocalName = IndexedClosure::LocalName;
    using SchemeNumber = SchemeIndex::SchemeNumber;

    // The marks of a mentioned name.
    static constexpr std::uint8_t kReached = 1;
    static constexpr std::uint8_t kWantedByRhs = 2;  // a name of rhs that lhs lacks
    static constexpr std::uint8_t kNeeded = 4;       // a later step of the derivation rests on it

    ExplanationState(std::size_t mentionedCount, std::size_t keptSchemeCount);

    bool has(LocalName name, std::uint8_t marks) const { return (nameMarks_[name] & marks) != 0; }
    void mark(LocalName name, std::uint8_t marks);
    // Marks an unreached name reached and counts it off rhs's missing names.
    void reach(LocalName name);
    // Notes a look at a kept scheme made now, when `reached` holds what it holds.
    void noteLookAt(SchemeNumber number);
    // Whether the scheme was last looked at before reached[head] was reached, or never.
    bool notLookedAtSince(SchemeNumber number, std::size_t head) const {
        return lookedAt_[number] <= head + 1;
    }

    // Back to the reached set of lhs alone, with no step taken. The kNeeded marks stay.
    void restartFromLhs();
    // Forgets the explanation, as built.
    void reset();

    AttributeSetView lhs;
    AttributeSetView rhs;
    bool lhsHasUnmentioned = false;  // a name of lhs that no dependency mentions
    // The mentioned names reached, in the order reached; the first lhsReached of them are lhs's.
    std::vector<LocalName> reached;
    std::size_t lhsReached = 0;
    std::size_t missingCount = 0;           // names of rhs not reached yet
    std::size_t missingAtStart = 0;         // names of rhs that lhs lacks
    std::vector<SchemeNumber> stepSchemes;  // the kept scheme of each step taken

  private:
    std::vector<std::uint8_t> nameMarks_;  // over the mentioned names
    // Every name whose marks are not 0: mark() is the one place that sets them, so reset()
    // clears them all, whether reached, wanted by rhs or needed, and reached before a restart.
    std::vector<LocalName> marked_;
    // Per kept scheme: 1 + reached.size() after its last look, or 0 before the first.
    std::vector<std::uint32_t> lookedAt_;
    std::vector<SchemeNumber> looked_;  // the schemes whose entry above is not 0
};

}  // namespace fdpreserve::internal
