// Document: the few shapes a report for a solution sheet is made of (headings, paragraphs, lists,
// tables), which Markdown and LaTeX each spell in their own markup.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"

namespace fdpreserve {

// A run of text as pieces: the report's own words, names from the problem file (which the markup
// escapes so that no name can start markup or break a table), arrows and stressed words. Built by
// chaining: Inline().words("from ").set(names).words(" adds ").
class Inline {
  public:
    enum class Kind {
        words,   // the report's own text: ASCII letters, digits, blanks and plain punctuation
        name,    // a name's bytes as they stand in the problem file
        arrow,   // the arrow of a dependency
        strong,  // the report's own words, stressed
    };
    struct Piece {
        Kind kind;
        std::string text;
    };

    Inline& words(std::string_view text);
    Inline& strong(std::string_view text);
    Inline& name(std::string_view name);
    Inline& arrow();
    // Names joined by ", ", in the order given; set() puts them in braces. More than kWholeSet
    // names are cut as the text report cuts them: the first few, "...", the last and the count.
    Inline& list(std::span<const std::string_view> names);
    Inline& set(std::span<const std::string_view> names);
    // lhs -> rhs.
    Inline& dependency(std::span<const std::string_view> lhs,
                       std::span<const std::string_view> rhs);
    Inline& append(const Inline& other);

    const std::vector<Piece>& pieces() const { return pieces_; }

  private:
    Inline& listed(std::span<const std::string_view> names);
    Inline& sizeNoted(std::size_t size);

    std::vector<Piece> pieces_;
};

// The names of `ids`, in the order given: what an Inline lists or sets of the problem's ids.
std::vector<std::string_view> namesOf(const AttributeNames& names, AttributeSetView ids);

// Receives a report in reading order; each call writes at once, so that a table of millions of
// rows is never held.
class Document {
  public:
    virtual ~Document() = default;

    virtual void begin() = 0;
    // Level 1 for a problem file, 2 for a part of its report, 3 for an item of a part.
    virtual void heading(int level, const Inline& text) = 0;
    virtual void paragraph(const Inline& text) = 0;
    virtual void listItem(const Inline& text) = 0;  // consecutive items make one list
    virtual void beginTable(const std::vector<Inline>& header) = 0;
    virtual void tableRow(const std::vector<Inline>& cells) = 0;
    virtual void endTable() = 0;
    virtual void end() = 0;
};

}  // namespace fdpreserve
