// MarkdownDocument: a Document in GitHub-flavoured Markdown.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "writers/document.h"

namespace fdpreserve {

// Headings as #, ## and ###; paragraphs; lists of "- " items; tables in pipes. Names are shown as
// the text report shows them (printable(), the empty name as ""), then every ASCII punctuation
// character is escaped with a backslash, so that no name can start markup, end a table cell or
// read as an entity; a blank at either end of a name, which a table cell would trim, is written
// as &#32;. Arrows are →, stressed words **bold**.
class MarkdownDocument : public Document {
  public:
    explicit MarkdownDocument(std::ostream& out) : out_(out) {}

    void begin() override {}
    void heading(int level, const Inline& text) override;
    void paragraph(const Inline& text) override;
    void listItem(const Inline& text) override;
    void beginTable(const std::vector<Inline>& header) override;
    void tableRow(const std::vector<Inline>& cells) override;
    void endTable() override;
    void end() override;

    // `text` as Markdown: the inline's pieces spelled and escaped as above.
    static std::string spelled(const Inline& text);

  private:
    enum class Block { none, paragraph, list, table };
    // Ends the block before, with the empty line that separates blocks.
    void startBlock(Block block);

    std::ostream& out_;
    Block last_ = Block::none;
};

}  // namespace fdpreserve
