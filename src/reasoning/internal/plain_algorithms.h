// The closure and the preservation test as templates over the working-set representation, with
// the tuning that the benchmarks justify. Internal to the reasoning (and its white-box tests):
// callers use attributeClosure, preservesDependency and the verdict phase.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes/attribute_set.h"
#include "attributes/small_attribute_set.h"
#include "reasoning/decomposition.h"
#include "reasoning/internal/attribute_set_bytes.h"

namespace fdpreserve::internal {

// Whether a set of this representation grows faster in a local copy, which the compiler keeps in
// registers for the whole closure, than in place: true for sets of a few words.
template <class Set>
inline constexpr bool kGrowsInRegisters = false;
template <std::size_t Words>
inline constexpr bool kGrowsInRegisters<SmallAttributeSet<Words>> = true;

// The closure of `start`, written into `result`, whose memory a caller may reuse from call to
// call. Always inlined: the preservation test calls it for every scheme, mostly with an empty
// start set, where the call itself would cost more than the closure (micro benchmark
// BM_PreservesDependency).
// `Dependencies` is the table laid out for `Set` (dependency_table.h), whose growToClosure walks
// it.
template <class Set, class Dependencies>
[[gnu::always_inline]] inline void attributeClosureInto(const Set& start,
                                                        const Dependencies& dependencies,
                                                        Set& result) {
    if constexpr (kGrowsInRegisters<Set>) {
        Set grown = start;
        dependencies.growToClosure(grown);
        result = grown;
    } else {
        AttributeSetBytes::assignMembers(result, start);
        dependencies.growToClosure(result);
    }
}

// The names of `scheme` that `working` (the reached set, a closure) holds, inserted into `target`;
// false when there is none, so nothing was inserted. Most small schemes share nothing with either.
// For the general set an empty working set ends it at once, and up to four ids are tested without
// a branch (an index past the end is clamped to the
// last id, tested twice), which saves the mispredicted loop exit that schemes of varying length
// cost (the sparse and lines families of bench/compare.py).
inline bool intersectSchemeInto(AttributeSetView scheme, const AttributeSet& working,
                                AttributeSet& target) {
    if (working.empty() || scheme.empty()) {
        return false;
    }
    const std::size_t last = scheme.size() - 1;
    if (last < 4) {
        // Bits, not booleans, so that the four tests are combined without short-circuit branches.
        const auto bit = [&](std::size_t i) {
            return static_cast<unsigned>(working.contains(scheme[std::min(i, last)]));
        };
        const unsigned any = bit(0) | bit(1) | bit(2) | bit(3);
        if (any == 0) {
            return false;
        }
    }
    const std::size_t before = target.size();
    intersectInto(scheme, working, target);
    return target.size() != before;
}
template <std::size_t Words>
bool intersectSchemeInto(AttributeSetView scheme, const SmallAttributeSet<Words>& working,
                         SmallAttributeSet<Words>& target) {
    bool any = false;
    for (AttributeId id : scheme) {
        if (working.contains(id)) {
            target.insertAttribute(id);
            any = true;
        }
    }
    return any;
}

// A scheme laid out for the general set's first test: its first four ids side by side, padded
// with its last, so that a scheme of up to four names is tested against a set with four loads
// and no branch (the sparse family of bench/compare.py).
struct PaddedScheme {
    AttributeId firstFour[4];
    AttributeSetView ids;
};

inline std::vector<PaddedScheme> paddedSchemes(const Decomposition& decomposition) {
    std::vector<PaddedScheme> schemes;
    schemes.reserve(decomposition.size());
    for (AttributeSetView scheme : decomposition) {
        PaddedScheme padded{{}, scheme};
        for (std::size_t i = 0; i < 4 && !scheme.empty(); ++i) {
            padded.firstFour[i] = scheme[std::min(i, scheme.size() - 1)];
        }
        schemes.push_back(padded);
    }
    return schemes;
}

inline bool intersectSchemeInto(const PaddedScheme& scheme, const AttributeSet& working,
                                AttributeSet& target) {
    if (working.empty() || scheme.ids.empty()) {
        return false;
    }
    if (scheme.ids.size() <= 4) {
        const unsigned char* const held = AttributeSetBytes::held(working);
        const unsigned any = held[scheme.firstFour[0]] | held[scheme.firstFour[1]] |
                             held[scheme.firstFour[2]] | held[scheme.firstFour[3]];
        if (any == 0) {
            return false;
        }
    }
    const std::size_t before = target.size();
    intersectInto(scheme.ids, working, target);
    return target.size() != before;
}

// The working sets of one test, kept by the caller so that their memory serves test after test;
// every step still starts from an empty part set, as the test requires.
template <class Set>
struct PreservationWorkspace {
    explicit PreservationWorkspace(const Set& empty)
        : reached(empty), part(empty), closure(empty) {}
    Set reached;
    Set part;
    Set closure;
};

// The usual polynomial test, in passes: grow a reached set from the lhs, where each scheme in turn
// adds its names that lie in the closure (under all dependencies) of what it shares with the
// reached set; repeat whole passes over the schemes until one adds nothing. The dependency is
// preserved when the reached set holds its rhs. An empty lhs makes no pass.
template <class Schemes, class Set, class Dependencies>
bool preservesDependencyWith(const Schemes& decomposition, AttributeSetView lhs,
                             AttributeSetView rhs, const Dependencies& dependencies,
                             PreservationWorkspace<Set>& work) {
    work.reached.clear();
    insertAll(work.reached, lhs);
    std::size_t rememberedSize = 0;
    while (work.reached.size() != rememberedSize) {
        rememberedSize = work.reached.size();
        for (const auto& scheme : decomposition) {
            work.part.clear();
            if (!intersectSchemeInto(scheme, work.reached, work.part)) {
                // The part set is empty: its closure is the empty set, found without a pass, and
                // the step adds nothing.
                continue;
            }
            attributeClosureInto(work.part, dependencies, work.closure);
            intersectSchemeInto(scheme, work.closure, work.part);
            work.reached.insertAllOf(work.part);
        }
    }
    return containsAll(work.reached, rhs);
}

}  // namespace fdpreserve::internal
