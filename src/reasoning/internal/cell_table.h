// CellTable: an open-addressing hash table from 64-bit keys to small values, for the chase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fdpreserve::internal {

// Keys and values sit side by side in one array probed linearly, so a look-up is one or two cache
// lines where a node-based map takes a pointer chase and an allocation per entry: the chase's
// cells and signatures took most of its time in std::unordered_map (BM_ChaseSparse in
// bench/micro). Entries are never erased. An insertion may move every entry, so a pointer into
// the table lasts only until the next insertion; reserve() makes room beforehand.
template <class Value>
class CellTable {
  public:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    struct Entry {
        std::uint64_t key = kEmpty;
        Value value{};
    };

    std::size_t size() const { return size_; }

    // Room for `more` insertions without moving an entry.
    void reserve(std::size_t more) {
        if ((size_ + more) * 2 > entries_.size()) {
            grow(size_ + more);
        }
    }

    // The entry of `key`, or null.
    Value* find(std::uint64_t key) {
        if (entries_.empty()) {
            return nullptr;
        }
        for (std::size_t at = slot(key);; at = (at + 1) & mask_) {
            Entry& entry = entries_[at];
            if (entry.key == key) {
                return &entry.value;
            }
            if (entry.key == kEmpty) {
                return nullptr;
            }
        }
    }
    const Value* find(std::uint64_t key) const { return const_cast<CellTable*>(this)->find(key); }

    // The entry of `key`, made with `value` when there is none.
    Value& insert(std::uint64_t key, const Value& value) {
        reserve(1);
        for (std::size_t at = slot(key);; at = (at + 1) & mask_) {
            Entry& entry = entries_[at];
            if (entry.key == key) {
                return entry.value;
            }
            if (entry.key == kEmpty) {
                entry.key = key;
                entry.value = value;
                ++size_;
                return entry.value;
            }
        }
    }

    // Walks the probe sequence of `key`: visit(value) for each entry with that key, in order,
    // until it returns true (then true), or until an empty slot (then false). The multimap use:
    // several entries may share a key.
    template <class Visit>
    bool probe(std::uint64_t key, Visit visit) {
        if (entries_.empty()) {
            return false;
        }
        for (std::size_t at = slot(key);; at = (at + 1) & mask_) {
            Entry& entry = entries_[at];
            if (entry.key == kEmpty) {
                return false;
            }
            if (entry.key == key && visit(entry.value)) {
                return true;
            }
        }
    }

    // Adds an entry even when the key has one.
    void insertAnother(std::uint64_t key, const Value& value) {
        reserve(1);
        std::size_t at = slot(key);
        while (entries_[at].key != kEmpty) {
            at = (at + 1) & mask_;
        }
        entries_[at] = {key, value};
        ++size_;
    }

    template <class Visit>
    void forEach(Visit visit) const {
        for (const Entry& entry : entries_) {
            if (entry.key != kEmpty) {
                visit(entry.key, entry.value);
            }
        }
    }

  private:
    std::size_t slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & mask_;
    }

    void grow(std::size_t wanted) {
        std::size_t capacity = entries_.empty() ? 64 : entries_.size();
        while (capacity < wanted * 2) {
            capacity *= 2;
        }
        std::vector<Entry> old(capacity);
        old.swap(entries_);
        mask_ = capacity - 1;
        size_ = 0;
        for (const Entry& entry : old) {
            if (entry.key != kEmpty) {
                insertAnother(entry.key, entry.value);
            }
        }
    }

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace fdpreserve::internal
