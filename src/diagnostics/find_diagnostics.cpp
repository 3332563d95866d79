// findDiagnostics: the file walked line by line as the reading phase walks it, each line checked.
#include "diagnostics/find_diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diagnostics/causes.h"
#include "diagnostics/folded_names.h"
#include "diagnostics/name_hints.h"
#include "diagnostics/notation.h"
#include "reading/problem_blocks.h"
#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

constexpr std::string_view kNoBreakSpace = "\xc2\xa0";       // U+00A0
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";  // U+FEFF at the file's start

bool isBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

bool isControl(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7f;
}

bool onlyBlanks(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isBlank);
}

// Whether the scheme block, `block` (its lines from the file's first byte to the last scheme
// line's last), has nothing to say for itself: no blank, control byte (a carriage return
// included), empty name, arrow or mark of another notation in any line. Most large files are such
// (the lines and distinct families of bench/compare.py: millions of short lines), and two passes
// over the bytes without a branch per byte tell them, where a check per line would cost more than
// the reading. A block that does not pass is checked line by line.
bool plainSchemeBlock(std::string_view block) {
    if (block.empty()) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    const std::size_t size = block.size();
    unsigned odd =
        static_cast<unsigned>(bytes[0] == ',') | static_cast<unsigned>(bytes[size - 1] == ',');
    // Blanks and control bytes but the line feed, and DEL.
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned byte = bytes[i];
        odd |= (static_cast<unsigned>(byte <= ' ') & static_cast<unsigned>(byte != '\n')) |
               static_cast<unsigned>(byte == 0x7f);
    }
    // The frames, separators and comment markers of other notations, and every byte beyond
    // ASCII, among them those of full-width commas and no-break spaces: a pass of their own, as
    // one long chain of comparisons is no longer turned into vector code.
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned byte = bytes[i];
        odd |= static_cast<unsigned>(byte == '(') | static_cast<unsigned>(byte == '{') |
               static_cast<unsigned>(byte == ';') | static_cast<unsigned>(byte == '#') |
               static_cast<unsigned>(byte == '%') | static_cast<unsigned>(byte >= 0x80);
    }
    for (std::size_t i = 1; i < size; ++i) {
        const unsigned before = bytes[i - 1];
        const unsigned byte = bytes[i];
        odd |= (static_cast<unsigned>(before == ',') &
                (static_cast<unsigned>(byte == ',') | static_cast<unsigned>(byte == '\n'))) |
               (static_cast<unsigned>(before == '\n') & static_cast<unsigned>(byte == ',')) |
               (static_cast<unsigned>(before == '-') &
                (static_cast<unsigned>(byte == '>') | static_cast<unsigned>(byte == '-'))) |
               (static_cast<unsigned>(before == '/') & static_cast<unsigned>(byte == '/'));
    }
    return odd == 0;
}

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text.append(name).append(1, '"');
    return text;
}

// The hint that offers `meaning`, quoted when blanks at its ends would not show.
std::string didYouMean(std::string_view meaning) {
    const bool blankEnds = trimmed(meaning).size() != meaning.size();
    return "did you mean " + (blankEnds ? quoted(meaning) : std::string(meaning)) + "?";
}

// Whether `meaning`, the probable meaning of a name that no scheme holds, is that name with blanks
// around it, as a scheme holds it.
bool blankedMeaning(std::string_view name, std::string_view meaning) {
    return !meaning.empty() && trimmed(meaning) != meaning && trimmed(meaning) == trimmed(name);
}

// The hint for a name that no scheme holds and that probably meant `meaning`. When a scheme holds
// the name with blanks around it, the slip is in that scheme's line, and offering the blanks here
// would spell the slip again.
std::string meaningHint(std::string_view name, std::string_view meaning) {
    if (meaning.empty()) {
        return {};
    }
    if (blankedMeaning(name, meaning)) {
        return "a scheme holds " + quoted(meaning) +
               ", whose blanks are part of the name; delete them there";
    }
    return didYouMean(meaning);
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What the blank that `text` begins with is called in a message.
std::string_view blankName(std::string_view text) {
    return text.starts_with(kNoBreakSpace) ? "a no-break space"
           : text.front() == ' '           ? "a space"
                                           : "a tab";
}

// What a control byte is called in a message.
std::string controlName(char byte) {
    switch (byte) {
        case '\r':
            return "a carriage return";
        case '\t':
            return "a tab";
        case '\0':
            return "a NUL byte";
        default:
            return "a control byte";
    }
}

// Where a list of names stands, for the messages.
enum class ListPlace { scheme, leftSide, rightSide };

std::string_view listName(ListPlace place) {
    switch (place) {
        case ListPlace::scheme:
            return "the scheme line";
        case ListPlace::leftSide:
            return "the left side";
        case ListPlace::rightSide:
            return "the right side";
    }
    return "";
}

class Finder {
  public:
    Finder(std::string_view file, NameHints& hints) : file_(file), hints_(hints) {}

    bool arrowInSchemeSaid() const { return arrowInSchemeSaid_; }

    bool shorthand() const { return hints_.shorthand(); }

    void schemeLine(const BlockLine& line) {
        const std::string_view text = line.text;
        const std::size_t arrow = text.find(kArrow);
        if (arrowInSchemeSaid_ && arrow == std::string_view::npos) {
            arrowsToTheEnd_ = false;
        }
        if (onlyBlanks(text)) {
            add(DiagnosticKind::blankLine, line, 0, text.size(),
                "the line holds only blanks, so it does not end the schemes: it is the scheme " +
                    quoted(text),
                "an empty line holds nothing at all; delete the blanks");
            return;
        }
        if (commented(line, "scheme")) {
            return;
        }
        if (const std::optional<Respelling> respelled = respelledSchemeLine(text, hints_)) {
            causedBy(add(DiagnosticKind::notation, line, 0, text.size(),
                         "the line " + respelled->notation + ", so it is read as the names " +
                             namesOf(text) + "; a scheme is its names separated by commas",
                         "write " + respelled->corrected,
                         replacing(line, 0, text.size(), respelled->corrected)),
                     Cause::notation, respelled->notation);
            return;
        }
        if (arrow != std::string_view::npos && !arrowInSchemeSaid_) {
            arrowInSchemeSaid_ = true;
            arrowsToTheEnd_ = true;
            firstArrowLine_ = line;
            arrowInScheme_ = found_.size();
            add(DiagnosticKind::arrowInScheme, line, arrow, arrow + kArrow.size(),
                "the scheme line holds \"->\", so it is read as a scheme, not as a dependency",
                "the dependencies go after an empty line; is it missing before line " +
                    std::to_string(line.number) + "?");
        }
        list(line, 0, text.size(), ListPlace::scheme, false);
    }

    void dependencyLine(const BlockLine& line) {
        const std::string_view text = line.text;
        if (onlyBlanks(text)) {
            add(DiagnosticKind::blankLine, line, 0, text.size(),
                "the line holds only blanks, so it does not end the dependencies: it is read as "
                "a dependency",
                "an empty line holds nothing at all; delete the blanks");
            return;
        }
        if (commented(line, "dependency")) {
            return;
        }
        const DependencyText sides = cutDependencyLine(text);
        if (sides.arrow == std::string_view::npos) {
            noArrow(line);
            return;
        }
        if (const std::optional<Respelling> respelled = respelledDependencyLine(text, hints_)) {
            causedBy(add(DiagnosticKind::notation, line, 0, text.size(),
                         "the line " + respelled->notation + ", so it is read as " +
                             namesOf(sides.lhs) + " determining " + namesOf(sides.rhs) +
                             "; a dependency is its left side, \"->\" and its right side, names "
                             "separated by commas",
                         "write " + respelled->corrected,
                         replacing(line, 0, text.size(), respelled->corrected)),
                     Cause::notation, respelled->notation);
            return;
        }
        const std::size_t arrow = sides.arrow;
        // The reading takes a second arrow as part of a right-side name.
        const std::size_t second = sides.rhs.find(kArrow);
        if (second != std::string_view::npos) {
            severalArrows(line, arrow, arrow + kArrow.size() + second);
        }
        list(line, 0, arrow, ListPlace::leftSide, false);
        list(line, arrow + kArrow.size(), text.size(), ListPlace::rightSide,
             second != std::string_view::npos);
    }

    // A diagnostic over the bytes [begin, end) of `line`, of its own cause until it is told one.
    CausedDiagnostic& add(DiagnosticKind kind, const SourceLine& line, std::size_t begin,
                          std::size_t end, std::string message, std::string hint,
                          std::optional<Correction> correction = std::nullopt) {
        found_.push_back({{kind, line.number, begin + 1, end + 1, std::move(message),
                           std::move(hint), std::move(correction)},
                          Cause::own,
                          {},
                          {}});
        return found_.back();
    }

    // Tells `found` its cause, so that the places of one slip are said once.
    static void causedBy(CausedDiagnostic& found, Cause cause, std::string key,
                         std::string_view subject = {}) {
        found.cause = cause;
        found.key = std::move(key);
        found.subject = subject;
    }

    // The correction that puts `text` in place of the bytes [begin, end) of `line`.
    Correction replacing(const SourceLine& line, std::size_t begin, std::size_t end,
                         std::string text) const {
        const auto start = static_cast<std::size_t>(line.text.data() - file_.data());
        return {start + begin, start + end, std::move(text)};
    }
    // The line end after `line`: "\r\n", "\n", or none after the last line.
    std::string_view lineEndOf(const SourceLine& line) const {
        const std::string_view after = file_.substr(
            static_cast<std::size_t>(line.text.data() - file_.data()) + line.text.size());
        return after.starts_with("\r\n") ? "\r\n" : after.starts_with("\n") ? "\n" : "";
    }
    // The correction that deletes `line` with its line end.
    Correction deleting(const SourceLine& line) const {
        const auto start = static_cast<std::size_t>(line.text.data() - file_.data());
        return {start, start + line.text.size() + lineEndOf(line).size(), ""};
    }
    // Once every scheme line is checked: when the scheme lines from the first that holds "->" to
    // the last all hold one, the empty line before the dependencies is missing before it, and the
    // correction puts it there (moving the one that ends the schemes, `schemesEnd`, when
    // dependencies follow it; `schemesEnd` is null when no empty line ends them).
    void correctMissingEmptyLine(const SourceLine* schemesEnd, bool dependenciesFollow) {
        if (!arrowInSchemeSaid_ || !arrowsToTheEnd_) {
            return;
        }
        const SourceLine& line = firstArrowLine_;
        const std::string_view lineBreak = lineEndOf(line).empty() ? "\n" : lineEndOf(line);
        Diagnostic& said = found_[arrowInScheme_].diagnostic;
        const auto start = static_cast<std::size_t>(line.text.data() - file_.data());
        if (!dependenciesFollow || schemesEnd == nullptr) {
            said.correction = Correction{start, start, std::string(lineBreak)};
            return;
        }
        const auto emptyStart = static_cast<std::size_t>(schemesEnd->text.data() - file_.data());
        std::string moved(lineBreak);
        moved.append(file_.substr(start, emptyStart - start));
        said.correction =
            Correction{start, emptyStart + lineEndOf(*schemesEnd).size(), std::move(moved)};
        said.hint = "the dependencies go after an empty line: move the one of line " +
                    std::to_string(schemesEnd->number) + " before line " +
                    std::to_string(line.number);
    }

    // A diagnostic at a point: `column` counts from 1.
    void addAt(DiagnosticKind kind, std::size_t lineNumber, std::size_t column, std::string message,
               std::string hint) {
        found_.push_back({{kind, lineNumber, column, column, std::move(message), std::move(hint)},
                          Cause::own,
                          {},
                          {}});
    }

    // What was found, in file order (by line, then column).
    std::vector<CausedDiagnostic> take() {
        std::stable_sort(found_.begin(), found_.end(),
                         [](const CausedDiagnostic& a, const CausedDiagnostic& b) {
                             const Diagnostic& x = a.diagnostic;
                             const Diagnostic& y = b.diagnostic;
                             return x.line != y.line ? x.line < y.line : x.column < y.column;
                         });
        return std::move(found_);
    }

  private:
    // Says so when the line begins as a comment does; `what` is what the line is read as.
    bool commented(const SourceLine& line, std::string_view what) {
        // A byte-order mark before the first line's comment is said by its own diagnostic.
        std::string_view text = line.text;
        if (line.number == 1 && text.starts_with(kByteOrderMark)) {
            text.remove_prefix(kByteOrderMark.size());
        }
        const std::string_view marker = commentMarker(text);
        if (marker.empty()) {
            return false;
        }
        causedBy(add(DiagnosticKind::commentLine, line, 0, line.text.size(),
                     "the line begins with " + quoted(marker) +
                         " as a comment does, but a problem file has no comments: it is read as "
                         "a " +
                         std::string(what),
                     "delete the line", deleting(line)),
                 Cause::commentLines, "");
        return true;
    }

    // The names of a list as a message shows them: each quoted, joined by commas.
    static std::string namesOf(std::string_view list) {
        std::string shown;
        forEachName(list, [&](std::string_view name) {
            shown.append(shown.empty() ? "" : ", ").append(quoted(name));
        });
        return shown;
    }

    void noArrow(const SourceLine& line) {
        const std::string_view text = line.text;
        // The reading takes the whole line as the left side and the line less its first byte as
        // the right side.
        std::string hint = "a dependency is its left side, \"->\" and its right side, as A->B";
        if (text.find("\xe2\x86\x92") != std::string_view::npos ||
            text.find("=>") != std::string_view::npos) {
            hint = "write the arrow as the two characters \"->\"";
        }
        add(DiagnosticKind::noArrow, line, 0, text.size(),
            "the dependency line holds no \"->\", so it is read as " + std::string(text) + "->" +
                std::string(text.substr(1)),
            std::move(hint));
    }

    void severalArrows(const SourceLine& line, std::size_t arrow, std::size_t second) {
        const std::string_view text = line.text;
        // A chain A->B->C is most often two dependencies, A->B and B->C, and A->B,C->D two
        // written on one line, A->B and C->D. Between two arrows, the name before the later one
        // starts after the last comma, as the reading cuts it: that name is the next lhs, and what
        // stands before its comma the rhs before it.
        std::vector<std::string_view> parts;
        for (std::size_t at = 0;;) {
            const std::size_t next = text.find(kArrow, at);
            parts.push_back(text.substr(at, next == std::string_view::npos ? next : next - at));
            if (next == std::string_view::npos) {
                break;
            }
            at = next + kArrow.size();
        }
        std::vector<std::pair<std::string_view, std::string_view>> dependencies;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const std::string_view from = parts[i];
            const std::string_view to = parts[i + 1];
            const std::size_t lhsComma = i == 0 ? std::string_view::npos : from.rfind(',');
            const std::size_t rhsComma =
                i + 2 == parts.size() ? std::string_view::npos : to.rfind(',');
            dependencies.emplace_back(
                lhsComma == std::string_view::npos ? from : from.substr(lhsComma + 1),
                rhsComma == std::string_view::npos ? to : to.substr(0, rhsComma));
        }
        std::string hint;
        // Several dependencies separated by semicolons: A->B; C->D.
        std::vector<std::string_view> statements;
        for (std::string_view rest = text;;) {
            const std::size_t semicolon = rest.find(';');
            std::string_view statement = rest.substr(0, semicolon);
            while (!statement.empty() && isBlank(statement.front())) {
                statement.remove_prefix(1);
            }
            while (!statement.empty() && isBlank(statement.back())) {
                statement.remove_suffix(1);
            }
            if (!statement.empty()) {
                statements.push_back(statement);
            }
            if (semicolon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(semicolon + 1);
        }
        const auto oneArrow = [](std::string_view statement) {
            const std::size_t first = statement.find(kArrow);
            return first != std::string_view::npos && first != 0 &&
                   first + kArrow.size() != statement.size() &&
                   statement.find(kArrow, first + kArrow.size()) == std::string_view::npos;
        };
        std::optional<Correction> correction;
        // The dependencies go on lines of their own, ended as this line is (the last line of a
        // file may have no line end).
        const std::string_view lineBreak = lineEndOf(line).empty() ? "\n" : lineEndOf(line);
        if (statements.size() > 1 && std::all_of(statements.begin(), statements.end(), oneArrow)) {
            hint = "write one dependency per line: ";
            std::string lines;
            for (std::size_t i = 0; i < statements.size(); ++i) {
                hint.append(i == 0 ? "" : ", then ").append(statements[i]);
                lines.append(i == 0 ? "" : lineBreak).append(statements[i]);
            }
            correction = replacing(line, 0, text.size(), std::move(lines));
        } else if (std::none_of(dependencies.begin(), dependencies.end(),
                                [](const auto& dependency) {
                                    return dependency.first.empty() || dependency.second.empty();
                                })) {
            hint = "write one dependency per line: ";
            std::string lines;
            for (std::size_t i = 0; i < dependencies.size(); ++i) {
                std::string dependency(dependencies[i].first);
                dependency.append(kArrow).append(dependencies[i].second);
                hint.append(i == 0 ? "" : ", then ").append(dependency);
                lines.append(i == 0 ? "" : lineBreak).append(dependency);
            }
            correction = replacing(line, 0, text.size(), std::move(lines));
        }
        // The name that holds the second arrow, between the commas around it.
        const std::size_t comma = text.rfind(',', second);
        const std::size_t nameStart =
            comma == std::string_view::npos || comma < arrow ? arrow + kArrow.size() : comma + 1;
        const std::string_view name = text.substr(nameStart, text.find(',', second) - nameStart);
        add(DiagnosticKind::severalArrows, line, second, second + kArrow.size(),
            "the line holds a second \"->\", which is read as part of the name " + quoted(name),
            std::move(hint), std::move(correction));
    }

    // The list of names in the bytes [begin, end) of `line`, cut at every comma.
    void list(const SourceLine& line, std::size_t begin, std::size_t end, ListPlace place,
              bool arrowsInNames) {
        if (begin == end) {
            // An empty side: the arrow stands right after a left side, right before a right one.
            const std::size_t arrow = place == ListPlace::leftSide ? end : begin - kArrow.size();
            const bool left = place == ListPlace::leftSide;
            add(DiagnosticKind::emptyName, line, arrow, arrow + kArrow.size(),
                std::string(left ? "the left side" : "the right side") +
                    " of \"->\" is empty, which is the empty name",
                left ? "write the names that determine the right side before \"->\""
                     : "write the names that the left side determines after \"->\"");
            return;
        }
        bool emptySaid = false;
        const std::string_view names = line.text.substr(begin, end - begin);
        forEachName(names, [&](std::string_view name) {
            const std::size_t start = begin + static_cast<std::size_t>(name.data() - names.data());
            if (!name.empty()) {
                this->name(line, start, start + name.size(), place, arrowsInNames);
            } else if (!emptySaid) {
                emptySaid = true;
                emptyName(line, begin, end, start, place);
            }
        });
    }

    // The empty name at `at`, between [begin, end)'s commas or at its ends.
    void emptyName(const SourceLine& line, std::size_t begin, std::size_t end, std::size_t at,
                   ListPlace place) {
        const std::string where(listName(place));
        if (at == begin) {
            add(DiagnosticKind::emptyName, line, at, at + 1,
                where + " begins with a comma, which gives the empty name", "delete the comma",
                replacing(line, at, at + 1, ""));
        } else if (at == end) {
            add(DiagnosticKind::emptyName, line, at - 1, at,
                where + " ends with a comma, which gives the empty name", "delete the comma",
                replacing(line, at - 1, at, ""));
        } else {
            add(DiagnosticKind::emptyName, line, at - 1, at + 1,
                where + " holds two commas in a row, which give the empty name",
                "delete one of the commas", replacing(line, at - 1, at, ""));
        }
    }

    // The name in the bytes [begin, end) of `line`, not empty.
    void name(const SourceLine& line, std::size_t begin, std::size_t end, ListPlace place,
              bool arrowsInNames) {
        const std::string_view name = line.text.substr(begin, end - begin);
        const bool inDependency = place != ListPlace::scheme;
        // Spaces, tabs and no-break spaces (which some editors type after a word) around it.
        std::size_t first = 0;
        while (first < name.size() &&
               (isBlank(name[first]) || name.substr(first).starts_with(kNoBreakSpace))) {
            first += isBlank(name[first]) ? 1 : kNoBreakSpace.size();
        }
        std::size_t last = name.size();
        while (last > first && (isBlank(name[last - 1]) ||
                                name.substr(first, last - first).ends_with(kNoBreakSpace))) {
            last -= isBlank(name[last - 1]) ? 1 : kNoBreakSpace.size();
        }
        const bool blanks = first != 0 || last != name.size();
        // Held is asked only of dependency names: a scheme's names are held by definition.
        const bool unknown = inDependency && hints_.anyScheme() && !hints_.heldByScheme(name);
        if (blanks) {
            std::string message = "the name " + quoted(name);
            if (first != 0 && last != name.size()) {
                message += " begins and ends with blanks";
            } else if (first != 0) {
                message.append(" begins with ").append(blankName(name));
            } else {
                message.append(" ends with ").append(blankName(name.substr(last)));
            }
            if (unknown) {
                message += ", and no scheme holds it";
            }
            const std::string_view bare = name.substr(first, last - first);
            std::string hint = "spaces and tabs are part of a name; only commas separate names";
            std::optional<Correction> correction;
            if (!bare.empty() && hints_.isName(bare)) {
                hint = didYouMean(bare);
                correction = replacing(line, begin, end, std::string(bare));
            } else if (std::string meaning = unknown ? hints_.probableMeaning(name) : "";
                       !meaning.empty()) {
                hint = meaningHint(name, meaning);
                correction = meaningCorrection(line, begin, end, meaning);
            } else if (!bare.empty()) {
                // Blanks are never meant as part of a name: every place that spells it so gets
                // this correction, so the file stays consistent once they are all deleted.
                hint += "; did you mean " + std::string(bare) + "?";
                correction = replacing(line, begin, end, std::string(bare));
            }
            causedBy(add(DiagnosticKind::blankAroundName, line, begin, end, std::move(message),
                         std::move(hint), std::move(correction)),
                     Cause::blanksInNames, "", name);
        }
        const auto control =
            std::find_if(name.begin() + static_cast<std::ptrdiff_t>(first),
                         name.begin() + static_cast<std::ptrdiff_t>(last), isControl);
        const bool hasControl = control != name.begin() + static_cast<std::ptrdiff_t>(last);
        if (place == ListPlace::scheme && hints_.shorthandName(name)) {
            causedBy(add(DiagnosticKind::shorthand, line, begin, end,
                         "the scheme name " + quoted(name) +
                             " is one name, while the dependencies name its letters",
                         "names are cut only at commas; did you mean " + spelledOut(name) + "?",
                         replacing(line, begin, end, spelledOut(name))),
                     Cause::shorthand, "", name);
        }
        if (hasControl) {
            const std::size_t at = begin + static_cast<std::size_t>(control - name.begin());
            std::string hint;
            if (*control == '\r') {
                hint = "a carriage return ends a line only directly before a line feed";
            } else if (*control == '\t') {
                hint = "only commas separate names";
            }
            causedBy(add(DiagnosticKind::controlByte, line, at, at + 1,
                         "the name " + quoted(name) + " holds " + controlName(*control),
                         std::move(hint)),
                     Cause::controlByte, controlName(*control), name);
        }
        if (!unknown || blanks || hasControl) {
            return;
        }
        // A second arrow's name is said by its own diagnostic.
        if (arrowsInNames && name.find(kArrow) != std::string_view::npos) {
            return;
        }
        const std::string meaning = hints_.probableMeaning(name);
        CausedDiagnostic& found =
            add(DiagnosticKind::unknownName, line, begin, end,
                "no scheme holds the name " + quoted(name), meaningHint(name, meaning),
                meaningCorrection(line, begin, end, meaning));
        // A name that a scheme holds with blanks, or a letter of a scheme's run-together name, is
        // one more place of that slip; other unknown names are slips of their line.
        if (blankedMeaning(name, meaning)) {
            causedBy(found, Cause::blanksInNames, "", name);
        } else if (hints_.shorthand()) {
            causedBy(found, Cause::shorthand, "", name);
        } else {
            causedBy(found, Cause::unknownNamesOfLine, std::to_string(line.number), name);
        }
    }

    // The correction of a name to its probable meaning, unless that meaning has blanks around it:
    // then the slip is in the scheme that holds it so, and correcting to it would spell the slip.
    std::optional<Correction> meaningCorrection(const SourceLine& line, std::size_t begin,
                                                std::size_t end, const std::string& meaning) const {
        if (meaning.empty() || trimmed(meaning) != meaning) {
            return std::nullopt;
        }
        return replacing(line, begin, end, meaning);
    }

    std::string_view file_;
    NameHints& hints_;
    bool arrowInSchemeSaid_ = false;
    // Whether every scheme line from the first that holds "->" holds one, that line, and where
    // its diagnostic is among those found.
    bool arrowsToTheEnd_ = false;
    SourceLine firstArrowLine_;
    std::size_t arrowInScheme_ = 0;
    std::vector<CausedDiagnostic> found_;
};

// Whether every name of every other scheme line of `file` is a name of `widest`: the relation
// typed beside its parts. Stops at the first name that it does not hold.
bool holdsEveryOtherScheme(std::string_view file, const BlockLine& widest) {
    // The empty name is said by its own diagnostics, and a line of commas states no relation.
    std::unordered_set<std::string_view> held;
    forEachName(widest.text, [&](std::string_view name) {
        if (!name.empty()) {
            held.insert(name);
        }
    });
    if (held.empty()) {
        return false;
    }
    ProblemBlocks lines(file);
    BlockLine line;
    while (lines.next(line) && line.role == LineRole::scheme) {
        if (line.number == widest.number) {
            continue;
        }
        bool all = true;
        forEachName(line.text, [&](std::string_view name) {
            all = all && (name.empty() || held.contains(name));
        });
        if (!all) {
            return false;
        }
    }
    return true;
}

// How the scheme lines are checked: each one, or only when the block as a whole fails the screen.
enum class SchemeLines { screened, lineByLine };

std::vector<CausedDiagnostic> walk(std::string_view file, NameHints& hints,
                                   SchemeLines schemeLines) {
    Finder finder(file, hints);
    ProblemBlocks lines(file);
    BlockLine line;
    std::size_t schemes = 0;
    BlockLine lastScheme;
    std::size_t schemesEnd = 0;  // the empty line that ends the schemes, when there is one
    BlockLine schemesEndLine;
    std::size_t dependencies = 0;
    std::size_t dependenciesEnd = 0;  // and the one that ends the dependencies
    std::size_t ignored = 0;
    BlockLine firstIgnored;
    BlockLine widestScheme;  // the longest scheme line, the first of them
    while (lines.next(line)) {
        switch (line.role) {
            case LineRole::scheme:
                ++schemes;
                lastScheme = line;
                // The relation typed beside its parts is its longest line, barring repeated
                // names; the length is known without a look at the bytes.
                if (line.text.size() > widestScheme.text.size() || schemes == 1) {
                    widestScheme = line;
                }
                break;
            case LineRole::endOfSchemes:
                schemesEnd = line.number;
                schemesEndLine = line;
                break;
            case LineRole::dependency:
                finder.dependencyLine(line);
                ++dependencies;
                break;
            case LineRole::endOfDependencies:
                dependenciesEnd = line.number;
                break;
            case LineRole::unread:
                if (!line.text.empty()) {
                    firstIgnored = ignored == 0 ? line : firstIgnored;
                    ++ignored;
                }
                break;
        }
    }
    const std::string_view schemeBlock = file.substr(
        0, schemes == 0 ? 0
                        : static_cast<std::size_t>(lastScheme.text.data() - file.data()) +
                              lastScheme.text.size());
    if (schemeLines == SchemeLines::lineByLine || finder.shorthand() ||
        !plainSchemeBlock(schemeBlock)) {
        ProblemBlocks again(file);
        while (again.next(line) && line.role == LineRole::scheme) {
            finder.schemeLine(line);
        }
        finder.correctMissingEmptyLine(schemesEnd == 0 ? nullptr : &schemesEndLine,
                                       dependencies != 0);
    }
    if (file.starts_with(kByteOrderMark)) {
        finder.add(DiagnosticKind::byteOrderMark, SourceLine{1, file}, 0, kByteOrderMark.size(),
                   "the file begins with a byte-order mark (U+FEFF), which is read as part of "
                   "the first name",
                   "save the file as UTF-8 without a byte-order mark",
                   Correction{0, kByteOrderMark.size(), ""});
    }
    if (schemes > 1 && holdsEveryOtherScheme(file, widestScheme)) {
        finder.add(DiagnosticKind::wholeRelation, widestScheme, 0, widestScheme.text.size(),
                   "the scheme holds every name of the other schemes, so the decomposition keeps "
                   "the whole relation: every dependency is preserved and the join is lossless, "
                   "whatever the other schemes are",
                   "if the line states the relation itself, delete it: the other lines are its "
                   "decomposition");
    }
    if (ignored != 0) {
        // The reading stops at the empty line that ends the dependencies; whatever follows is
        // never read.
        const std::size_t end = dependenciesEnd;
        finder.add(DiagnosticKind::ignoredLines, firstIgnored, 0, firstIgnored.text.size(),
                   counted(ignored, "line", "lines") + " after the empty line on line " +
                       std::to_string(end) + (ignored == 1 ? " is" : " are") +
                       " never read, from this one on",
                   "the dependencies end at an empty line; delete the one on line " +
                       std::to_string(end) + " to read " + (ignored == 1 ? "it" : "them"));
    }

    if (schemes == 0 && dependencies == 0) {
        finder.addAt(DiagnosticKind::emptyProblem, 1, 1,
                     "the file holds no schemes and no dependencies",
                     "write the schemes, one per line, an empty line, then the dependencies, one "
                     "per line, as A->B");
    } else if (schemes == 0) {
        finder.addAt(DiagnosticKind::noSchemes, 1, 1,
                     "the file begins with an empty line, so the problem has no schemes",
                     "write the schemes, one per line, before the empty line");
    } else if (dependencies == 0 && !finder.arrowInSchemeSaid()) {
        if (schemesEnd != 0) {
            finder.addAt(DiagnosticKind::noDependencies, schemesEnd, 1,
                         "the problem has no dependencies, so it is preserved whatever its "
                         "schemes are",
                         "write the dependencies after the empty line, one per line, as A->B");
        } else {
            finder.addAt(DiagnosticKind::noDependencies, lastScheme.number,
                         lastScheme.text.size() + 1,
                         "the problem has no dependencies, so it is preserved whatever its "
                         "schemes are",
                         "write an empty line after the schemes, then the dependencies, one per "
                         "line, as A->B");
        }
    }
    return finder.take();
}

// The first walk records what the hints need of the scheme names; only when it needed something
// is the file walked again with the answers.
std::vector<CausedDiagnostic> find(std::string_view file, const Problem& problem,
                                   SchemeLines schemeLines) {
    NameHints hints(problem);
    for (;;) {
        std::vector<CausedDiagnostic> found = walk(file, hints, schemeLines);
        if (!hints.recording() || !hints.askedAny()) {
            return found;
        }
        hints.resolve();
    }
}

}  // namespace

std::vector<Diagnostic> findDiagnostics(std::string_view file, const Problem& problem) {
    return sayEachCauseOnce(find(file, problem, SchemeLines::screened), file);
}

std::vector<Diagnostic> findDiagnosticsLineByLine(std::string_view file, const Problem& problem) {
    return sayEachCauseOnce(find(file, problem, SchemeLines::lineByLine), file);
}

std::vector<Diagnostic> findDiagnosticsPlaceByPlace(std::string_view file, const Problem& problem) {
    std::vector<Diagnostic> each;
    for (CausedDiagnostic& found : find(file, problem, SchemeLines::screened)) {
        each.push_back(std::move(found.diagnostic));
    }
    return each;
}

}  // namespace fdpreserve
