// sayEachCauseOnce: the diagnostics grouped by cause in one pass, each group worded anew.
#include "diagnostics/causes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace fdpreserve {
namespace {

// How many causes there are, own included.
constexpr std::size_t kCauses = static_cast<std::size_t>(Cause::commentLines) + 1;

// How many subjects a merged message names before it counts the rest.
constexpr std::size_t kNamedSubjects = 3;

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The kind that a cause's merged diagnostic has, whichever kind its first place has.
DiagnosticKind kindOf(Cause cause, DiagnosticKind first) {
    switch (cause) {
        case Cause::blanksInNames:
            return DiagnosticKind::blankAroundName;
        case Cause::shorthand:
            return DiagnosticKind::shorthand;
        case Cause::unknownNamesOfLine:
            return DiagnosticKind::unknownName;
        case Cause::notation:
            return DiagnosticKind::notation;
        case Cause::controlByte:
            return DiagnosticKind::controlByte;
        case Cause::commentLines:
            return DiagnosticKind::commentLine;
        case Cause::own:
            break;
    }
    return first;
}

class Group {
  public:
    Group(const std::vector<CausedDiagnostic>& found, std::vector<std::size_t> members)
        : found_(found), members_(std::move(members)) {}

    Diagnostic merged(std::string_view file) const {
        const CausedDiagnostic& first = found_[members_.front()];
        Diagnostic said = first.diagnostic;
        said.kind = kindOf(first.cause, first.diagnostic.kind);
        said.message = message();
        said.hint = hint(file);
        for (std::size_t i = 1; i < members_.size(); ++i) {
            const Diagnostic& other = found_[members_[i]].diagnostic;
            said.morePlaces.push_back(
                {other.line, other.column, other.endColumn, other.correction});
        }
        return said;
    }

  private:
    const CausedDiagnostic& first() const { return found_[members_.front()]; }

    std::string message() const {
        const CausedDiagnostic& lead = first();
        const std::size_t places = members_.size();
        switch (lead.cause) {
            case Cause::blanksInNames: {
                const auto [count, named] = subjects(DiagnosticKind::blankAroundName);
                std::string text = counted(count, "name begins", "names begin") +
                                   " or end with blanks, which are part of a name: " + named;
                if (count < places) {
                    text += "; " +
                            counted(places - count, "dependency name is", "dependency names are") +
                            " in no scheme, as a scheme holds each with blanks";
                }
                return text;
            }
            case Cause::shorthand: {
                const auto [count, named] = subjects(DiagnosticKind::shorthand);
                std::string text = counted(count, "scheme name is", "scheme names are") +
                                   " letters run together, each one name, while the dependencies "
                                   "name the letters: " +
                                   named;
                if (count < places) {
                    text += "; so " +
                            counted(places - count, "dependency name is", "dependency names are") +
                            " in no scheme";
                }
                return text;
            }
            case Cause::unknownNamesOfLine:
                return "no scheme holds " + std::to_string(places) +
                       " names of this line: " + subjects(DiagnosticKind::unknownName).second;
            case Cause::controlByte:
                return std::to_string(places) + " names hold " + lead.key + ": " +
                       subjects(DiagnosticKind::controlByte).second;
            case Cause::commentLines:
                return std::to_string(places) +
                       " lines begin as comments do, but a problem file has no comments: each is "
                       "read as a scheme or a dependency";
            case Cause::notation:
            case Cause::own:
                break;
        }
        return lead.diagnostic.message + " (and so " +
               counted(places - 1, "more line", "more lines") + ")";
    }

    // How many members of `kind` there are, and the first few of their subjects, quoted.
    std::pair<std::size_t, std::string> subjects(DiagnosticKind kind) const {
        std::size_t count = 0;
        std::string named;
        for (std::size_t member : members_) {
            if (found_[member].diagnostic.kind != kind) {
                continue;
            }
            ++count;
            if (count <= kNamedSubjects) {
                named.append(count == 1 ? "\"" : ", \"")
                    .append(found_[member].subject)
                    .append(1, '"');
            }
        }
        if (count > kNamedSubjects) {
            named.append(" and ").append(std::to_string(count - kNamedSubjects)).append(" more");
        }
        return {count, named};
    }

    // The hint: the first place's line with the corrections that fall in it, when there are any
    // and the cause is one of names; else the hint the places share, or the first place's.
    std::string hint(std::string_view file) const {
        const CausedDiagnostic& lead = first();
        if (lead.cause == Cause::commentLines) {
            return "delete the lines";
        }
        if (std::optional<std::string> line = correctedFirstLine(file)) {
            const std::string_view lead_in =
                lead.cause == Cause::blanksInNames ? "only commas separate names; "
                : lead.cause == Cause::shorthand   ? "names are cut only at commas; "
                                                   : "";
            const bool elsewhere = std::any_of(members_.begin(), members_.end(), [&](auto m) {
                return found_[m].diagnostic.correction &&
                       found_[m].diagnostic.line != lead.diagnostic.line;
            });
            return std::string(lead_in) + "write " + *line +
                   (elsewhere ? ", and correct the other lines alike" : "");
        }
        const bool shared = std::all_of(members_.begin(), members_.end(), [&](auto m) {
            return found_[m].diagnostic.hint == lead.diagnostic.hint;
        });
        return shared ? lead.diagnostic.hint : std::string();
    }

    // The first place's line with every correction inside it applied, when one is.
    std::optional<std::string> correctedFirstLine(std::string_view file) const {
        const std::size_t lineNumber = first().diagnostic.line;
        std::vector<const Correction*> inLine;
        for (std::size_t member : members_) {
            const Diagnostic& diagnostic = found_[member].diagnostic;
            if (diagnostic.line == lineNumber && diagnostic.correction) {
                inLine.push_back(&*diagnostic.correction);
            }
        }
        if (inLine.empty()) {
            return std::nullopt;
        }
        const std::size_t at = inLine.front()->begin;
        const std::size_t begin = at == 0 ? 0 : file.rfind('\n', at - 1) + 1;
        std::size_t end = std::min(file.find('\n', at), file.size());
        if (end > begin && end < file.size() && file[end - 1] == '\r') {
            --end;
        }
        std::string line;
        std::size_t copied = begin;
        for (const Correction* correction : inLine) {
            if (correction->begin < copied || correction->end > end) {
                return std::nullopt;
            }
            line.append(file.substr(copied, correction->begin - copied)).append(correction->text);
            copied = correction->end;
        }
        line.append(file.substr(copied, end - copied));
        return line;
    }

    const std::vector<CausedDiagnostic>& found_;
    std::vector<std::size_t> members_;
};

}  // namespace

std::vector<Diagnostic> sayEachCauseOnce(std::vector<CausedDiagnostic> found,
                                         std::string_view file) {
    // Each cause's members, and where its diagnostic stands among those said: at its first place.
    // A cause has few keys (a notation, a control byte), or keys met in file order (the line of
    // unknown names, as many as the file has lines): there a key is its cause's last one or new,
    // and a search would make a file of 100,000 such lines quadratic.
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::pair<std::string, std::size_t>> keysOf[kCauses];
    std::vector<std::pair<bool, std::size_t>> order;  // (a group, which) or (own, which found)
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].cause == Cause::own) {
            order.emplace_back(false, i);
            continue;
        }
        auto& keys = keysOf[static_cast<std::size_t>(found[i].cause)];
        const auto same = [&](const auto& key) { return key.first == found[i].key; };
        auto known = found[i].cause == Cause::unknownNamesOfLine
                         ? (!keys.empty() && same(keys.back()) ? keys.rbegin() : keys.rend())
                         : std::find_if(keys.rbegin(), keys.rend(), same);
        if (known == keys.rend()) {
            keys.emplace_back(found[i].key, groups.size());
            order.emplace_back(true, groups.size());
            groups.emplace_back();
            known = keys.rbegin();
        }
        groups[known->second].push_back(i);
    }
    std::vector<Diagnostic> said;
    said.reserve(order.size());
    for (const auto& [grouped, which] : order) {
        if (!grouped) {
            said.push_back(std::move(found[which].diagnostic));
        } else if (groups[which].size() == 1) {
            said.push_back(std::move(found[groups[which].front()].diagnostic));
        } else {
            said.push_back(Group(found, groups[which]).merged(file));
        }
    }
    return said;
}

}  // namespace fdpreserve
