// Inline: the pieces of a run of text.
#include "writers/document.h"

#include "writers/shown_names.h"

namespace fdpreserve {

// Keeps the order and the count of `ids`: one view per id, taken from names.name.
std::vector<std::string_view> namesOf(const AttributeNames& names, AttributeSetView ids) {
    std::vector<std::string_view> shown;
    shown.reserve(ids.size());
    for (AttributeId id : ids) {
        shown.push_back(names.name(id));
    }
    return shown;
}

// Each piece copies its text, so callers may pass views of temporaries.
Inline& Inline::words(std::string_view text) {
    pieces_.push_back({Kind::words, std::string(text)});
    return *this;
}

Inline& Inline::strong(std::string_view text) {
    pieces_.push_back({Kind::strong, std::string(text)});
    return *this;
}

Inline& Inline::name(std::string_view name) {
    pieces_.push_back({Kind::name, std::string(name)});
    return *this;
}

// An arrow carries no text; each markup spells it itself.
Inline& Inline::arrow() {
    pieces_.push_back({Kind::arrow, {}});
    return *this;
}

// Past kWholeSet names, reaching index kShownFirst writes ", ..." and jumps to the last index,
// whose ", " and name then follow. The result is the first kShownFirst names, then ", ..., " and
// the last name.
Inline& Inline::listed(std::span<const std::string_view> names) {
    const bool cut = names.size() > kWholeSet;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (cut && i == kShownFirst) {
            words(", ...");
            i = names.size() - 1;
        }
        if (i != 0) {
            words(", ");
        }
        name(names[i]);
    }
    return *this;
}

// The count is noted only when listed() cut the names, as " (30 names)".
Inline& Inline::sizeNoted(std::size_t size) {
    if (size > kWholeSet) {
        words(" (" + std::to_string(size) + " names)");
    }
    return *this;
}

Inline& Inline::list(std::span<const std::string_view> names) {
    return listed(names).sizeNoted(names.size());
}

// The count goes after the closing brace, outside the set.
Inline& Inline::set(std::span<const std::string_view> names) {
    return words("{").listed(names).words("}").sizeNoted(names.size());
}

Inline& Inline::dependency(std::span<const std::string_view> lhs,
                           std::span<const std::string_view> rhs) {
    // Each side is cut and counted on its own.
    return list(lhs).arrow().list(rhs);
}

Inline& Inline::append(const Inline& other) {
    pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end());
    return *this;
}

}  // namespace fdpreserve
