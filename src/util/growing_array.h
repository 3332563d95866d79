// GrowingArray: the flat storage behind the large arrays of a run (name bytes, set lists).
#pragma once

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace fdpreserve {

// A contiguous array of trivially copyable values. On Linux its memory comes straight from the
// kernel and grows with mremap, which moves page mappings instead of bytes, so growing never holds
// a second copy of the contents and capacity that was never written costs no physical memory.
// Elsewhere (WebAssembly, other systems) it grows with realloc. Running out of memory throws
// std::bad_alloc, like any other allocation.
template <class T>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(4096 % sizeof(T) == 0, "an element must not straddle a page boundary");

  public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray& other) { *this = other; }
    GrowingArray(GrowingArray&& other) noexcept { swap(other); }
    GrowingArray& operator=(const GrowingArray& other) {
        if (this != &other) {
            clear();
            reserve(other.size_);
            if (other.size_ != 0) {
                std::memcpy(data_, other.data_, other.size_ * sizeof(T));
            }
            size_ = other.size_;
        }
        return *this;
    }
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        GrowingArray(std::move(other)).swap(*this);
        return *this;
    }
    ~GrowingArray() { release(data_, capacity_ * sizeof(T)); }

    void swap(GrowingArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void push_back(T value) {
        if (size_ == capacity_) {
            reserve(size_ + 1);
        }
        data_[size_++] = value;
    }

    // Appends `count` values copied from `values`.
    void append(const T* values, std::size_t count) {
        reserve(size_ + count);
        if (count != 0) {
            std::memcpy(data_ + size_, values, count * sizeof(T));
        }
        size_ += count;
    }

    // Shrinks the array, or grows it over capacity the caller has already written (after
    // reserve); no element is initialised.
    void resizeUninitialized(std::size_t count) {
        reserve(count);
        size_ = count;
    }

    void clear() { size_ = 0; }

    void reserve(std::size_t wanted) {
        if (wanted <= capacity_) {
            return;
        }
        std::size_t capacity = std::max<std::size_t>(capacity_ * 2, kPageBytes / sizeof(T));
        capacity = std::max(capacity, wanted);
        if (capacity > kMaxBytes / sizeof(T)) {
            throw std::bad_alloc();
        }
        const std::size_t bytes = roundToPages(capacity * sizeof(T));
        data_ = static_cast<T*>(grow(data_, capacity_ * sizeof(T), bytes));
        capacity_ = bytes / sizeof(T);
    }

  private:
    static constexpr std::size_t kPageBytes = 4096;
    // Far beyond any real problem, and low enough that a size in bytes never overflows.
    static constexpr std::size_t kMaxBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{1} << 46, SIZE_MAX / 2));

    // Returns `bytes` of memory holding the first `oldBytes` of `memory` (null: none yet).
    static void* grow(void* memory, std::size_t oldBytes, std::size_t bytes) {
#if defined(__linux__)
        void* grown = memory == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                        : mremap(memory, oldBytes, bytes, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            throw std::bad_alloc();
        }
#else
        (void)oldBytes;
        void* grown = std::realloc(memory, bytes);
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
#endif
        return grown;
    }
    static void release(void* memory, std::size_t bytes) {
        if (memory == nullptr) {
            return;
        }
#if defined(__linux__)
        munmap(memory, bytes);
#else
        (void)bytes;
        std::free(memory);
#endif
    }

    static std::size_t roundToPages(std::size_t bytes) {
        return (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;  // counted in elements; the mapping is capacity_ * sizeof(T) bytes
};

}  // namespace fdpreserve
