// LatexDocument: a Document as a complete LaTeX document that pdflatex compiles unchanged.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "writers/document.h"

namespace fdpreserve {

// An article with the packages of a basic TeX installation only (fontenc, inputenc, lmodern, array,
// longtable): headings as unnumbered sections, tables as longtables, which break across pages.
// Names are shown as the text report shows them (printable(), the empty name as ""), then set byte
// by byte: printable ASCII with TeX's special characters (# $ % & ~ _ ^ \ { }) and the characters
// that make ligatures or change glyphs written as commands, every other byte (UTF-8 beyond ASCII,
// which pdflatex cannot set for every script) as the text report's \xHH escape. So any input
// gives a document that compiles.
class LatexDocument : public Document {
  public:
    explicit LatexDocument(std::ostream& out) : out_(out) {}

    void begin() override;
    void heading(int level, const Inline& text) override;
    void paragraph(const Inline& text) override;
    void listItem(const Inline& text) override;
    void beginTable(const std::vector<Inline>& header) override;
    void tableRow(const std::vector<Inline>& cells) override;
    void endTable() override;
    void end() override;

    // `text` as LaTeX: the inline's pieces spelled and escaped as above.
    static std::string spelled(const Inline& text);

  private:
    void endList();

    std::ostream& out_;
    bool inList_ = false;
    std::size_t columns_ = 0;
};

}  // namespace fdpreserve
