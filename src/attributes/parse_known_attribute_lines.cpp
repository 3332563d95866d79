// parseKnownAttributeLines: a block of text at a time, every piece screened before a look-up.
#include "attributes/parse_known_attribute_lines.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "attributes/name_filter.h"

namespace fdpreserve {
namespace {

// The commas and the line feeds of a block of 64 bytes of text, a bit per byte (bit i: byte i).
struct BlockSeparators {
    std::uint64_t all;
    std::uint64_t lineFeeds;
};

constexpr std::size_t kBlockBytes = 64;

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLowSevenBits = kOnes * 0x7F;

// A bit per byte of a word (bit i: byte i, the first byte of the text being byte 0) for the
// bytes equal to `byte`. No carry crosses from one byte into the next, so every match is found;
// the multiply gathers the high bit of byte i into bit 56 + i, with no carries between them.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    const std::uint64_t highBits = ~(((x & kLowSevenBits) + kLowSevenBits) | x | kLowSevenBits);
    return ((highBits >> 7) * 0x0102040810204080ULL) >> 56;
}

// The separators of the 64 bytes at `block`, eight bytes at a time, all with the same few
// instructions: no branch on the bytes.
inline BlockSeparators separatorsOf(const char* block) {
    std::uint64_t commas = 0;
    std::uint64_t lineFeeds = 0;
    for (unsigned i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, block + 8 * i, 8);
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);
        }
        commas |= bytesEqualTo(word, ',') << (8 * i);
        lineFeeds |= bytesEqualTo(word, '\n') << (8 * i);
    }
    return {commas | lineFeeds, lineFeeds};
}

// The first bytes of the piece of `length` bytes at `piece`, as firstBytesWord gives them, with
// one load and a mask: the caller knows that eight bytes are there to read.
inline std::uint64_t firstBytesOfReadable(const char* piece, std::size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, piece, 8);
        // The low `length` bytes; eight and more keep the whole word (the shift stays below 64).
        return length >= 8 ? word : word & ((std::uint64_t{1} << (8 * length)) - 1);
    } else {
        return firstBytesWord(piece, length);
    }
}

}  // namespace

// The text is read a block at a time at a fixed stride, and every comma and line feed of a block
// is found at once, so where the next piece ends never waits for the last piece to be handled: a
// run through millions of short names is not one long chain of dependent loads. Each piece is
// then screened by the filter with one load of its first eight bytes; only a piece that passes is
// looked up in the dictionary.
void parseKnownAttributeLines(std::string_view lines, const AttributeNames& names,
                              AttributeSetList& sets) {
    const NameFilter filter(names);
    const char* const text = lines.data();
    const std::size_t size = lines.size();
    std::size_t pieceStart = 0;
    bool begun = false;  // whether the line being read has a set yet

    const auto takeIfKnown = [&](std::size_t length) {
        if (const std::optional<AttributeId> id = names.find({text + pieceStart, length})) {
            if (!begun) {
                sets.beginSet();
                begun = true;
            }
            sets.insertAttribute(*id);
        }
    };
    const auto visitBlock = [&](BlockSeparators block, std::size_t offset, auto eightBytesToRead) {
        for (std::uint64_t separators = block.all; separators != 0; separators &= separators - 1) {
            const int bit = std::countr_zero(separators);
            const std::size_t separator = offset + static_cast<std::size_t>(bit);
            const std::size_t length = separator - pieceStart;
            const std::uint64_t firstBytes = eightBytesToRead
                                                 ? firstBytesOfReadable(text + pieceStart, length)
                                                 : firstBytesWord(text + pieceStart, length);
            if (filter.mayHold(firstBytes, length)) {
                takeIfKnown(length);
            }
            // Without a branch: whether a piece ends its line follows no pattern worth predicting.
            begun = begun && (block.lineFeeds >> bit & 1) == 0;
            pieceStart = separator + 1;
        }
    };

    std::size_t offset = 0;
    // Up to here, every piece that ends in the block at `offset` has eight bytes to read.
    for (; size - offset >= kBlockBytes + 8; offset += kBlockBytes) {
        visitBlock(separatorsOf(text + offset), offset, std::true_type{});
    }
    for (; offset < size; offset += kBlockBytes) {
        char block[kBlockBytes] = {};  // NUL bytes are no separators
        std::memcpy(block, text + offset, std::min(kBlockBytes, size - offset));
        visitBlock(separatorsOf(block), offset, std::false_type{});
    }
}

}  // namespace fdpreserve
