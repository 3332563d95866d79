// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "attributes/name_filter.h"

namespace fdpreserve {
namespace {

// Calls take(piece) for every piece of `text` cut at every comma, first to last: k commas give
// k + 1 pieces, each possibly empty.
template <class Take>
void forEachPiece(std::string_view text, Take take) {
    const char* piece = text.data();
    const char* const end = piece + text.size();
    for (;;) {
        // Names are short, and a plain loop beats a library call for a handful of bytes.
        const char* pieceEnd = piece;
        while (pieceEnd != end && *pieceEnd != ',') {
            ++pieceEnd;
        }
        take(std::string_view(piece, static_cast<std::size_t>(pieceEnd - piece)));
        if (pieceEnd == end) {
            return;
        }
        piece = pieceEnd + 1;
    }
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLowSevenBits = kOnes * 0x7F;

// The high bit of every byte of `word` that equals `byte`, and no other bit: no carry crosses from
// one byte into the next, so every separator of a word is found, not only the first.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ~(((x & kLowSevenBits) + kLowSevenBits) | x | kLowSevenBits);
}

// Eight bytes of text as a word whose lowest byte is the first.
inline std::uint64_t loadWord(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The first bytes of the piece of `length` bytes at `piece`, as firstBytesWord gives them, with
// one load and a mask: the caller knows that eight bytes are there to read.
inline std::uint64_t firstBytesOfReadable(const char* piece, std::size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
        // kMasks[k]: the low k bytes of a word; eight bytes and more keep the whole word.
        static constexpr std::uint64_t kMasks[9] = {0,
                                                    0xFF,
                                                    0xFFFF,
                                                    0xFFFFFF,
                                                    0xFFFFFFFF,
                                                    0xFFFFFFFFFF,
                                                    0xFFFFFFFFFFFF,
                                                    0xFFFFFFFFFFFFFF,
                                                    ~std::uint64_t{0}};
        std::uint64_t word;
        std::memcpy(&word, piece, 8);
        return word & kMasks[length < 8 ? length : 8];
    } else {
        return firstBytesWord(piece, length);
    }
}

}  // namespace

void parseAttributeList(std::string_view text, AttributeNames& names, AttributeSetList& sets) {
    sets.beginSet();
    // Pieces are interned a few at a time, so that the dictionary can look them up together.
    constexpr std::size_t kBatch = 8;
    std::string_view pieces[kBatch];
    AttributeId ids[kBatch];
    std::size_t count = 0;
    const auto flush = [&] {
        names.internAll({pieces, count}, ids);
        for (std::size_t i = 0; i < count; ++i) {
            sets.insertAttribute(ids[i]);
        }
        count = 0;
    };
    forEachPiece(text, [&](std::string_view piece) {
        pieces[count++] = piece;
        if (count == kBatch) {
            flush();
        }
    });
    flush();
}

// The text is read a word at a time at a fixed stride, and every comma and line feed of a word is
// found at once, so where the next piece ends never waits for the last piece to be handled: a run
// through millions of short names is not one long chain of dependent loads. Each piece is then
// screened by the filter with one load of its first eight bytes; only a piece that passes is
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
    const auto visitWord = [&](std::uint64_t word, std::size_t offset, auto eightBytesToRead) {
        const std::uint64_t lineFeeds = bytesEqualTo(word, '\n');
        for (std::uint64_t separators = bytesEqualTo(word, ',') | lineFeeds; separators != 0;
             separators &= separators - 1) {
            const int bit = std::countr_zero(separators);
            const std::size_t separator = offset + static_cast<std::size_t>(bit / 8);
            const std::size_t length = separator - pieceStart;
            const std::uint64_t firstBytes = eightBytesToRead
                                                 ? firstBytesOfReadable(text + pieceStart, length)
                                                 : firstBytesWord(text + pieceStart, length);
            if (filter.mayHold(firstBytes, length)) {
                takeIfKnown(length);
            }
            // Without a branch: whether a piece ends its line follows no pattern worth predicting.
            begun = begun && (lineFeeds >> bit & 1) == 0;
            pieceStart = separator + 1;
        }
    };

    std::size_t offset = 0;
    // Up to here, every piece that ends in the word at `offset` has eight bytes to read.
    for (; size - offset >= 16; offset += 8) {
        visitWord(loadWord(text + offset, 8), offset, std::true_type{});
    }
    for (; offset < size; offset += 8) {
        visitWord(loadWord(text + offset, size - offset < 8 ? size - offset : 8), offset,
                  std::false_type{});
    }
}

}  // namespace fdpreserve
