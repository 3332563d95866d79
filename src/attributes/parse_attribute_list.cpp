// parseAttributeList: cutting at commas.
#include "attributes/parse_attribute_list.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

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

// The bytes that every byte of a word equal to `byte` sets: its high bit, and possibly high bits
// above it, never below. So the lowest one marks the first such byte of the word.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return (x - kOnes) & ~x & (kOnes * 0x80);
}

// A name of a line of a scheme text: its length, and its first bytes as firstBytesWord gives them.
struct Piece {
    std::size_t length;
    std::uint64_t firstBytes;
};

// The piece that starts at `at`, in text that ends with a line feed at end[-1]. A name of fewer
// than eight bytes, with eight bytes left to read, is found with one load and no loop.
inline Piece nextPiece(const char* at, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        if (end - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            const std::uint64_t separators = bytesEqualTo(word, ',') | bytesEqualTo(word, '\n');
            if (separators != 0) {
                const unsigned length = static_cast<unsigned>(std::countr_zero(separators)) / 8;
                // length < 8, so the shift is defined; it keeps the bytes before the separator.
                return {length, word & ((std::uint64_t{1} << (8 * length)) - 1)};
            }
        }
    }
    const char* pieceEnd = at;
    while (*pieceEnd != ',' && *pieceEnd != '\n') {
        ++pieceEnd;
    }
    const auto length = static_cast<std::size_t>(pieceEnd - at);
    return {length, firstBytesWord(at, length)};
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

void parseKnownAttributeLines(std::string_view lines, const AttributeNames& names,
                              AttributeSetList& sets) {
    const NameFilter filter(names);
    const char* at = lines.data();
    const char* const end = at + lines.size();
    bool begun = false;  // whether the line being read has a set yet
    while (at != end) {
        const Piece piece = nextPiece(at, end);
        if (filter.mayHold(piece.firstBytes, piece.length)) {
            if (const std::optional<AttributeId> id = names.find({at, piece.length})) {
                if (!begun) {
                    sets.beginSet();
                    begun = true;
                }
                sets.insertAttribute(*id);
            }
        }
        const char* const separator = at + piece.length;
        // Without a branch: whether a piece ends its line follows no pattern worth predicting.
        begun = begun && *separator != '\n';
        at = separator + 1;
    }
}

}  // namespace fdpreserve
