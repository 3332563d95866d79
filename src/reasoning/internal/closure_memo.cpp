// ClosureMemo: the rows in one array, found by the bytes of their start.
#include "reasoning/internal/closure_memo.h"

#include <algorithm>
#include <utility>

namespace fdpreserve::internal {
namespace {

// What a kept entry costs beside its row and its key: the hash node and its bucket, about.
constexpr std::size_t kEntryOverhead = 64;

}  // namespace

ClosureMemo::ClosureMemo(std::size_t names, std::size_t budgetBytes)
    : names_(names), bytesLeft_(budgetBytes) {}

const std::uint32_t* ClosureMemo::find(std::span<const std::uint32_t> start) const {
    const auto found = rowOf_.find(keyOf(start));
    return found == rowOf_.end() ? nullptr : found->second.get();
}

std::size_t* ClosureMemo::spentOn(std::span<const std::uint32_t> start) {
    const auto found = spent_.find(keyOf(start));
    if (found != spent_.end()) {
        return &found->second;
    }
    // Counted only while a whole closure could still be kept.
    const std::size_t cost = start.size_bytes() + kEntryOverhead;
    if (cost + names_ * sizeof(std::uint32_t) > bytesLeft_) {
        return nullptr;
    }
    bytesLeft_ -= cost;
    return &spent_.emplace(std::string(keyOf(start)), 0).first->second;
}

void ClosureMemo::keep(std::span<const std::uint32_t> start, std::span<const std::uint32_t> closure,
                       std::span<const std::uint32_t> reasons) {
    const std::size_t cost = names_ * sizeof(std::uint32_t) + start.size_bytes() + kEntryOverhead;
    if (cost > bytesLeft_ || rowOf_.contains(keyOf(start))) {
        return;
    }
    bytesLeft_ -= cost;
    auto row = std::make_unique<std::uint32_t[]>(names_);
    std::fill(row.get(), row.get() + names_, kNotInClosure);
    for (std::uint32_t name : closure) {
        row[name] = reasons[name];
    }
    rowOf_.emplace(std::string(keyOf(start)), std::move(row));
}

}  // namespace fdpreserve::internal
