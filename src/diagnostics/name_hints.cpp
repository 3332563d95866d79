// NameHints: held names by id; a dictionary of the scheme names, folded, and a shortest split
// for the hints.
#include "diagnostics/name_hints.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "problem/scheme_names.h"

namespace fdpreserve {
namespace {

// Splitting costs a look-up for every piece of a name, so only names as long as people write them
// are split; a longer one gets no concatenation hint.
constexpr std::size_t kLongestSplitName = 64;

bool isCapital(char byte) {
    return byte >= 'A' && byte <= 'Z';
}

bool capitalsOnly(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), isCapital);
}

}  // namespace

NameHints::NameHints(const Problem& problem) : problem_(problem), held_(problem.universe()) {
    for (AttributeSetView scheme : problem.decomposition) {
        anyScheme_ = true;
        for (AttributeId id : scheme) {
            held_[id] = true;
        }
    }
    shorthand_ = readsAsShorthand();
}

const AttributeNames& NameHints::schemeNames() {
    if (!schemeNames_) {
        schemeNames_.emplace();
        for (std::size_t scheme = 0; scheme < problem_.schemeLines.size(); ++scheme) {
            forEachName(problem_.schemeLines.line(scheme),
                        [&](std::string_view name) { schemeNames_->intern(name); });
        }
        schemeNames_->sortByName();
    }
    return *schemeNames_;
}

bool NameHints::readsAsShorthand() const {
    bool letterHeld[26] = {};
    bool longName = false;
    bool lettersRepeat = false;
    bool capitals = true;
    for (std::size_t scheme = 0; scheme < problem_.schemeLines.size() && capitals; ++scheme) {
        forEachName(problem_.schemeLines.line(scheme), [&](std::string_view name) {
            if (!capitals || !capitalsOnly(name)) {
                capitals = false;
                return;
            }
            longName = longName || name.size() > 1;
            bool inName[26] = {};
            for (char letter : name) {
                lettersRepeat = lettersRepeat || inName[letter - 'A'];
                inName[letter - 'A'] = letterHeld[letter - 'A'] = true;
            }
        });
    }
    if (!capitals) {
        return false;
    }
    bool unknown = false;
    bool singleLetter = false;
    for (const FunctionalDependency& dependency : problem_.dependencies) {
        for (const AttributeSetView side : {dependency.lhs, dependency.rhs}) {
            for (AttributeId id : side) {
                if (held_[id]) {
                    continue;
                }
                const std::string_view name = problem_.names.name(id);
                if (!capitalsOnly(name) || !std::all_of(name.begin(), name.end(), [&](char c) {
                        return letterHeld[c - 'A'];
                    })) {
                    return false;
                }
                unknown = true;
                singleLetter = singleLetter || name.size() == 1;
            }
        }
    }
    return longName && unknown && (singleLetter || !lettersRepeat);
}

bool NameHints::shorthandName(std::string_view name) const {
    return shorthand_ && name.size() > 1 && capitalsOnly(name);
}

bool NameHints::heldByScheme(std::string_view name) const {
    const std::optional<AttributeId> id = problem_.names.find(name);
    return id && held_[*id];
}

bool NameHints::isName(std::string_view name) {
    return problem_.names.find(name).has_value() || schemeNames().find(name).has_value();
}

std::string NameHints::probableMeaning(std::string_view name) {
    // Only names as long as the ones asked about can be their meaning or a piece of it: the table
    // holds those, made for the longest name that no scheme holds (the names asked about), and
    // again should a longer one come.
    if (!folded_ || folded_->longest() < name.size()) {
        std::size_t longest = name.size();
        for (std::size_t id = 0; id < held_.size(); ++id) {
            if (!held_[id]) {
                longest =
                    std::max(longest, problem_.names.name(static_cast<AttributeId>(id)).size());
            }
        }
        const AttributeNames& names = schemeNames();
        folded_.emplace(names, std::vector<bool>(names.size(), true), longest);
    }
    const std::string folded = foldedName(name);
    if (const std::optional<AttributeId> id = folded_->find(folded); id && !folded.empty()) {
        return std::string(schemeNames().name(*id));
    }
    if (shorthandName(name)) {
        return spelledOut(name);
    }
    // Pieces are folded without trimming: a piece with a blank at an end names nothing.
    return concatenation(name, lowerCased(name));
}

std::string spelledOut(std::string_view name) {
    std::string letters;
    for (char letter : name) {
        letters.append(letters.empty() ? "" : ",").append(1, letter);
    }
    return letters;
}

std::string NameHints::concatenation(std::string_view name, std::string_view folded) {
    const AttributeNames& names = schemeNames();
    const std::size_t length = name.size();
    if (length < 2 || length > kLongestSplitName) {
        return {};
    }
    // pieces[i]: the fewest held names that spell name[0, i), with the last one's start and id.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> pieces(length + 1, kNone);
    std::vector<std::size_t> start(length + 1, 0);
    std::vector<AttributeId> id(length + 1, 0);
    pieces[0] = 0;
    for (std::size_t end = 1; end <= length; ++end) {
        for (std::size_t begin = 0; begin < end; ++begin) {
            if (pieces[begin] == kNone || pieces[begin] + 1 >= pieces[end]) {
                continue;
            }
            const std::string_view piece = name.substr(begin, end - begin);
            std::optional<AttributeId> found = names.find(piece);
            if (!found) {
                found = folded_->find(folded.substr(begin, end - begin));
            }
            if (found) {
                pieces[end] = pieces[begin] + 1;
                start[end] = begin;
                id[end] = *found;
            }
        }
    }
    if (pieces[length] == kNone || pieces[length] < 2) {
        return {};
    }
    std::vector<AttributeId> spelled;
    for (std::size_t end = length; end != 0; end = start[end]) {
        spelled.push_back(id[end]);
    }
    std::string meaning;
    for (auto it = spelled.rbegin(); it != spelled.rend(); ++it) {
        if (!meaning.empty()) {
            meaning += ',';
        }
        meaning += names.name(*it);
    }
    return meaning;
}

}  // namespace fdpreserve
