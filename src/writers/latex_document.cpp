// LatexDocument: an article, its tables as longtables, every byte of a name set safely.
#include "writers/latex_document.h"

#include <string_view>

#include "writers/shown_names.h"

namespace fdpreserve {
namespace {

// One byte of text as LaTeX; `name` says that a blank is a name's and must not vanish.
void appendByte(std::string& out, unsigned char byte, bool name) {
    // Each case returns after writing; only bytes no case handles reach the range test below.
    switch (byte) {
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            // For these seven a backslash before the byte sets it as itself: "50%" becomes "50\%".
            out += '\\';
            out += static_cast<char>(byte);
            return;
        case '~':
            out += "\\textasciitilde{}";
            return;
        case '^':
            out += "\\textasciicircum{}";
            return;
        case '\\':
            out += "\\textbackslash{}";
            return;
        case '<':
            out += "\\textless{}";
            return;
        case '>':
            out += "\\textgreater{}";
            return;
        case '|':
            out += "\\textbar{}";
            return;
        case '"':
            out += "\\textquotedbl{}";
            return;
        case '\'':
            out += "\\textquotesingle{}";
            return;
        case '`':
            out += "\\textasciigrave{}";
            return;
        // A table row's \\ reads a [ or * that follows it, even on the next line, as its own
        // argument: a cell that starts with one would break the table.
        case '[':
        case ']':
        case '*':
            out += '{';
            out += static_cast<char>(byte);
            out += '}';
            return;
        // In a name each could join its neighbour into a ligature (--, ,, !` and ?`); the report's
        // own words hold no such pair.
        case '-':
        case ',':
        case '!':
        case '?':
            out += static_cast<char>(byte);
            if (name) {
                out += "{}";
            }
            return;
        case ' ':
            out += name ? "\\ " : " ";
            return;
        default:
            break;
    }
    // Control bytes and every byte from 0x7f up fall through to the hex escape.
    if (byte >= 0x20 && byte < 0x7f) {
        out += static_cast<char>(byte);
        return;
    }
    // The byte is written as \textbackslash{}x and two lowercase hex digits: 0xC3 gives
    // "\textbackslash{}xc3".
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\textbackslash{}x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

std::string escaped(std::string_view text, bool name) {
    std::string out;
    for (char byte : text) {
        appendByte(out, static_cast<unsigned char>(byte), name);
    }
    return out;
}

}  // namespace

// Words and strong pieces are escaped as text; a name piece first goes through shownName and is
// then escaped with the name rules; an arrow is a math-mode arrow with a blank on each side.
std::string LatexDocument::spelled(const Inline& text) {
    std::string out;
    for (const Inline::Piece& piece : text.pieces()) {
        switch (piece.kind) {
            case Inline::Kind::words:
                out += escaped(piece.text, false);
                break;
            case Inline::Kind::strong:
                out += "\\textbf{" + escaped(piece.text, false) + "}";
                break;
            case Inline::Kind::name:
                out += escaped(shownName(piece.text), true);
                break;
            case Inline::Kind::arrow:
                out += " $\\rightarrow$ ";
                break;
        }
    }
    return out;
}

void LatexDocument::begin() {
    out_ << "\\documentclass{article}\n"
            "\\usepackage[T1]{fontenc}\n"
            "\\usepackage[utf8]{inputenc}\n"
            "\\usepackage{lmodern}\n"
            "\\usepackage{array}\n"
            "\\usepackage{longtable}\n"
            "\\setlength{\\parindent}{0pt}\n"
            "\\setlength{\\parskip}{0.5em}\n"
            "\\begin{document}\n";
}

// Closes an open itemize; heading, paragraph, beginTable and end call it first, so a list never
// encloses another block.
void LatexDocument::endList() {
    if (inList_) {
        out_ << "\\end{itemize}\n";
        inList_ = false;
    }
}

void LatexDocument::heading(int level, const Inline& text) {
    endList();
    static constexpr std::string_view kCommands[] = {"section", "subsection", "subsubsection"};
    // The level is clamped: 0 or below gives section, 4 or above gives subsubsection, 2 gives
    // index 1 (subsection); the starred form leaves the heading unnumbered.
    const std::size_t index = level < 1 ? 0 : level > 3 ? 2 : static_cast<std::size_t>(level - 1);
    out_ << "\n\\" << kCommands[index] << "*{" << spelled(text) << "}\n";
}

void LatexDocument::paragraph(const Inline& text) {
    endList();
    out_ << "\n" << spelled(text) << "\n";
}

// Consecutive items share one itemize, opened by the first item and closed by the next non-list
// block.
void LatexDocument::listItem(const Inline& text) {
    if (!inList_) {
        out_ << "\n\\begin{itemize}\n";
        inList_ = true;
    }
    out_ << "\\item " << spelled(text) << "\n";
}

void LatexDocument::beginTable(const std::vector<Inline>& header) {
    endList();
    columns_ = header.size();
    // Columns of equal width that wrap their text, filling the line with their gaps.
    const std::string count = std::to_string(columns_ == 0 ? 1 : columns_);
    const std::string width = "p{\\dimexpr(\\linewidth-" + std::to_string(2 * columns_) +
                              "\\tabcolsep)/" + count + "\\relax}";
    std::string layout;
    for (std::size_t i = 0; i < columns_; ++i) {
        layout.append(">{\\raggedright\\arraybackslash}").append(width);
    }
    out_ << "\n\\begin{longtable}{" << layout << "}\n\\hline\n";
    tableRow(header);
    // \endhead makes the header row and its rules repeat at the top of each page the longtable
    // spans.
    out_ << "\\hline\n\\endhead\n";
}

void LatexDocument::tableRow(const std::vector<Inline>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) {
            line += " & ";
        }
        line += spelled(cells[i]);
    }
    // Cells are joined with " & " and the row ends with \\.
    out_ << line << " \\\\\n";
}

void LatexDocument::endTable() {
    out_ << "\\hline\n\\end{longtable}\n";
}

// Any open list is closed before \end{document}.
void LatexDocument::end() {
    endList();
    out_ << "\n\\end{document}\n";
}

}  // namespace fdpreserve
