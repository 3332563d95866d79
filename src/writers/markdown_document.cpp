// MarkdownDocument: blocks separated by empty lines, every name escaped.
#include "writers/markdown_document.h"

#include <cstddef>
#include <string_view>

#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

bool isAsciiPunctuation(char byte) {
    return (byte >= '!' && byte <= '/') || (byte >= ':' && byte <= '@') ||
           (byte >= '[' && byte <= '`') || (byte >= '{' && byte <= '~');
}

// The report's own words hold no markup, but may hold these, which could start some.
bool startsMarkup(char byte) {
    return std::string_view("\\`*_[]<>|&~!#").find(byte) != std::string_view::npos;
}

// A name (`name`) has every ASCII punctuation character escaped and the blanks at its ends kept
// visible to a table; the report's own words only what could start markup.
std::string escaped(std::string_view text, bool name) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (name ? isAsciiPunctuation(byte) : startsMarkup(byte)) {
            out += '\\';
            out += byte;
        } else if (name && byte == ' ' && (i == 0 || i + 1 == text.size())) {
            out += "&#32;";
        } else {
            out += byte;
        }
    }
    return out;
}

}  // namespace

std::string MarkdownDocument::spelled(const Inline& text) {
    std::string out;
    for (const Inline::Piece& piece : text.pieces()) {
        switch (piece.kind) {
            case Inline::Kind::words:
                out += escaped(piece.text, false);
                break;
            case Inline::Kind::strong:
                out += "**" + escaped(piece.text, false) + "**";
                break;
            case Inline::Kind::name:
                out += escaped(shownName(piece.text), true);
                break;
            case Inline::Kind::arrow:
                out += " \xe2\x86\x92 ";
                break;
        }
    }
    return out;
}

void MarkdownDocument::startBlock(Block block) {
    if (last_ != Block::none && !(block == Block::list && last_ == Block::list)) {
        out_ << "\n";
    }
    last_ = block;
}

void MarkdownDocument::heading(int level, const Inline& text) {
    startBlock(Block::paragraph);
    out_ << std::string(static_cast<std::size_t>(level), '#') << " " << spelled(text) << "\n";
}

void MarkdownDocument::paragraph(const Inline& text) {
    startBlock(Block::paragraph);
    out_ << spelled(text) << "\n";
}

void MarkdownDocument::listItem(const Inline& text) {
    startBlock(Block::list);
    out_ << "- " << spelled(text) << "\n";
}

void MarkdownDocument::beginTable(const std::vector<Inline>& header) {
    startBlock(Block::table);
    tableRow(header);
    std::string rule = "|";
    for (std::size_t i = 0; i < header.size(); ++i) {
        rule += "---|";
    }
    out_ << rule << "\n";
}

void MarkdownDocument::tableRow(const std::vector<Inline>& cells) {
    std::string line = "|";
    for (const Inline& cell : cells) {
        line.append(" ").append(spelled(cell)).append(" |");
    }
    out_ << line << "\n";
}

void MarkdownDocument::endTable() {}

void MarkdownDocument::end() {}

}  // namespace fdpreserve
