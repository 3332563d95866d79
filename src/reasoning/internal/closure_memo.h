// ClosureMemo: whole closures kept by their start, so that explanations that ask the same start
// share one closure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fdpreserve::internal {

// The closures of starts (lists of local names, in the order a caller gives them), each held as a
// row over the names of what reached each one (as IndexedClosure records it, or kNotInClosure),
// and for the starts not kept, the work their closures took so far, all up to a budget of bytes;
// past it nothing more is kept, so a problem of many names and many different starts costs at
// most the budget. On many-deps (bench/: 300 names, twenty thousand dependencies, S = 4) the
// explanations took 263,000 closures of only 8,430 different starts, each followed until the
// names it was asked about were found. Once the work spent on a start's closures reaches about what
// its whole closure costs (the caller decides), the whole closure is taken and kept (as one rents
// skis until the rent reaches the price), so a start asked often costs about one whole closure,
// and one asked once costs what it did before.
class ClosureMemo {
  public:
    static constexpr std::size_t kDefaultBytes = std::size_t{32} << 20;
    static constexpr std::uint32_t kNotInClosure = std::numeric_limits<std::uint32_t>::max() - 1;

    // Rows of `names` entries; a budget of 0 keeps nothing.
    ClosureMemo(std::size_t names, std::size_t budgetBytes);

    // The entries of a row: the names.
    std::size_t rowSize() const { return names_; }

    // The row of the closure of `start`, or null when it is not kept.
    const std::uint32_t* find(std::span<const std::uint32_t> start) const;

    // The work spent so far on closures of `start`, for the caller to add to; null when the
    // budget leaves no room to count it.
    std::size_t* spentOn(std::span<const std::uint32_t> start);

    // Keeps, as the closure of `start`, the names of `closure` with what reached each
    // (`reasons`, over all names), unless `start` is kept already or the budget is spent.
    void keep(std::span<const std::uint32_t> start, std::span<const std::uint32_t> closure,
              std::span<const std::uint32_t> reasons);

  private:
    static std::string_view keyOf(std::span<const std::uint32_t> start) {
        return {reinterpret_cast<const char*>(start.data()), start.size_bytes()};
    }

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>()(key);
        }
    };

    std::size_t names_;
    std::size_t bytesLeft_;
    // A row each, so that keeping one never moves the others.
    std::unordered_map<std::string, std::unique_ptr<std::uint32_t[]>, KeyHash, std::equal_to<>>
        rowOf_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> spent_;
};

}  // namespace fdpreserve::internal
