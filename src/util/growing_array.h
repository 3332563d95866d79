// GrowingArray: the flat storage behind the large arrays of a run (name bytes, set lists).
#pragma once

// AddressSanitizer watches only what malloc hands out, so under it the memory comes from realloc
// and the bytes past size() are marked unaddressable: every read past the end is reported, even
// one that lands in spare capacity. The fuzz build asks for realloc too
// (FDPRESERVE_PORTABLE_ALLOCATION), so that libFuzzer's malloc limit sees these arrays.
#if defined(__SANITIZE_ADDRESS__)
#define FDPRESERVE_GROWING_ARRAY_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FDPRESERVE_GROWING_ARRAY_WATCHED 1
#endif
#endif
#if defined(__linux__) && !defined(FDPRESERVE_GROWING_ARRAY_WATCHED) && \
    !defined(FDPRESERVE_PORTABLE_ALLOCATION)
#define FDPRESERVE_GROWING_ARRAY_MAPS_PAGES 1
#endif

#if defined(FDPRESERVE_GROWING_ARRAY_MAPS_PAGES)
#include <sys/mman.h>
#endif
#if defined(FDPRESERVE_GROWING_ARRAY_WATCHED)
#include <sanitizer/common_interface_defs.h>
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
namespace growing_array_detail {

#if defined(FDPRESERVE_GROWING_ARRAY_WATCHED)
// Where the addressable part of an array's block ends: past it, up to the capacity, every access
// is reported.
class AddressableEnd {
  public:
    // Makes the first `bytes` of `block` addressable and the rest of its `capacityBytes` not, at a
    // cost of the distance from the last mark.
    void markUpTo(const void* block, std::size_t capacityBytes, std::size_t bytes) {
        if (block != nullptr && bytes != bytes_) {
            const char* const begin = static_cast<const char*>(block);
            __sanitizer_annotate_contiguous_container(begin, begin + capacityBytes, begin + bytes_,
                                                      begin + bytes);
            bytes_ = bytes;
        }
    }
    // A block fresh from realloc is addressable throughout.
    void markNewBlock(std::size_t capacityBytes) { bytes_ = capacityBytes; }

  private:
    std::size_t bytes_ = 0;
};
#else
// Nothing watches the memory: marks cost nothing, and no space.
class AddressableEnd {
  public:
    void markUpTo(const void*, std::size_t, std::size_t) {}
    void markNewBlock(std::size_t) {}
};
#endif

}  // namespace growing_array_detail

// A contiguous array of trivially copyable values. On Linux its memory comes straight from the
// kernel and grows with mremap, which moves page mappings instead of bytes, so growing never holds
// a second copy of the contents and capacity that was never written costs no physical memory.
// Elsewhere (WebAssembly, other systems, and wherever a sanitizer or the fuzzer watches memory)
// it grows with realloc. Running out of memory throws std::bad_alloc, like any other allocation.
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
            growTo(other.size_);
            markAddressableUpTo(other.size_);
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
    ~GrowingArray() {
        markAddressableUpTo(capacity_);
        release(data_, capacity_ * sizeof(T));
    }

    void swap(GrowingArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(addressable_, other.addressable_);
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
            growTo(size_ + 1);
        }
        markAddressableUpTo(size_ + 1);
        data_[size_++] = value;
    }

    // Appends `count` values copied from `values`.
    void append(const T* values, std::size_t count) {
        growTo(size_ + count);
        markAddressableUpTo(size_ + count);
        if (count != 0) {
            std::memcpy(data_ + size_, values, count * sizeof(T));
        }
        size_ += count;
    }

    // Shrinks the array, or grows it over capacity the caller has already written (after
    // reserve); no element is initialised.
    void resizeUninitialized(std::size_t count) {
        growTo(count);
        markAddressableUpTo(count);
        size_ = count;
    }

    void clear() {
        markAddressableUpTo(0);
        size_ = 0;
    }

    // Makes room for `wanted` elements; the caller may then write the whole capacity, past size(),
    // and take what it wrote with resizeUninitialized.
    void reserve(std::size_t wanted) {
        growTo(wanted);
        markAddressableUpTo(capacity_);
    }

  private:
    void growTo(std::size_t wanted) {
        if (wanted <= capacity_) {
            return;
        }
        std::size_t capacity = std::max<std::size_t>(capacity_ * 2, kPageBytes / sizeof(T));
        capacity = std::max(capacity, wanted);
        if (capacity > kMaxBytes / sizeof(T)) {
            throw std::bad_alloc();
        }
        const std::size_t bytes = roundToPages(capacity * sizeof(T));
        // The sanitizer asks for the whole block to be addressable again before it moves.
        markAddressableUpTo(capacity_);
        data_ = static_cast<T*>(grow(data_, capacity_ * sizeof(T), bytes));
        capacity_ = bytes / sizeof(T);
        addressable_.markNewBlock(bytes);
        markAddressableUpTo(size_);
    }

    // Under AddressSanitizer, makes the elements [0, end) addressable and the rest of the capacity
    // not; otherwise nothing.
    void markAddressableUpTo(std::size_t end) {
        addressable_.markUpTo(data_, capacity_ * sizeof(T), end * sizeof(T));
    }

    static constexpr std::size_t kPageBytes = 4096;
    static constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
    // Far beyond any real problem, and low enough that a size in bytes never overflows.
    static constexpr std::size_t kMaxBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{1} << 46, SIZE_MAX / 2));

    // Returns `bytes` of memory holding the first `oldBytes` of `memory` (null: none yet).
    static void* grow(void* memory, std::size_t oldBytes, std::size_t bytes) {
#if defined(FDPRESERVE_GROWING_ARRAY_MAPS_PAGES)
        void* grown = memory == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                        : mremap(memory, oldBytes, bytes, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // A large array is filled from end to end, so huge pages cost at most one partly written
        // page and save a page fault for every 4 KiB: a fifth of the time of the report on a
        // problem of millions of names. Only a hint: where the kernel has none, nothing changes.
        if (bytes >= kHugePageBytes) {
            madvise(grown, bytes, MADV_HUGEPAGE);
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
#if defined(FDPRESERVE_GROWING_ARRAY_MAPS_PAGES)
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
    [[no_unique_address]] growing_array_detail::AddressableEnd addressable_;
};

}  // namespace fdpreserve
