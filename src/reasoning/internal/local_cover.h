// LocalDependency: a dependency inside one scheme of up to 64 names, each name a bit.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace fdpreserve::internal {

// Bit i stands for the scheme's i-th name in name order, so a set of them is one word and the
// lowest bit is the first name.
using LocalSet = std::uint64_t;

constexpr LocalSet localBit(unsigned index) {
    return LocalSet{1} << index;
}

// lhs -> rhs with a single name on the right.
struct LocalDependency {
    LocalSet lhs = 0;
    unsigned rhs = 0;

    friend bool operator==(const LocalDependency&, const LocalDependency&) = default;
};

// The closure of `start` under `cover`: whole passes until one adds nothing.
LocalSet localClosure(LocalSet start, const std::vector<LocalDependency>& cover);

// Whether a comes before b in name order: their lhs names as sequences compared name by name (a
// sequence before every longer one that begins with it), then their rhs.
bool comesBefore(const LocalDependency& a, const LocalDependency& b);
// The same order over sets alone.
bool setComesBefore(LocalSet a, LocalSet b);

}  // namespace fdpreserve::internal
