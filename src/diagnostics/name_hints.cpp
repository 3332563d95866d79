// NameHints: held names by id; the questions recorded, then answered from one pass over the
// scheme names; a shortest split for the hints.
#include "diagnostics/name_hints.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "problem/scheme_names.h"
#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

// Splitting costs a look-up for every piece of a name, so only names as long as people write them
// are split; a longer one gets no concatenation hint.
constexpr std::size_t kLongestSplitName = 64;

// Shorthand is written in one case of ASCII letters, capitals in the textbooks, small letters by
// students who type fast: `first` is 'A' or 'a'.
bool lettersOnly(std::string_view name, char first) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [first](char byte) {
        return byte >= first && byte <= first + 25;
    });
}

}  // namespace

NameHints::NameHints(const Problem& problem) : problem_(problem), held_(problem.universe()) {
    for (AttributeSetView scheme : problem.decomposition) {
        anyScheme_ = true;
        for (AttributeId id : scheme) {
            held_[id] = true;
        }
    }
    for (const char first : {'A', 'a'}) {
        if (readsAsShorthand(first)) {
            shorthand_ = true;
            shorthandFirst_ = first;
        }
    }
}

bool NameHints::readsAsShorthand(char first) const {
    bool letterHeld[26] = {};
    bool longName = false;
    bool lettersRepeat = false;
    bool oneCase = true;  // every scheme name is letters of the one case
    for (std::size_t scheme = 0; scheme < problem_.schemeLines.size() && oneCase; ++scheme) {
        const std::string_view line = problem_.schemeLines.line(scheme);
        // Small letters are names as often as not (x,y,z); only a file that never separates
        // scheme names by commas writes them run together.
        if (first == 'a' && line.find(kNameSeparator) != std::string_view::npos) {
            return false;
        }
        forEachName(line, [&](std::string_view name) {
            if (!oneCase || !lettersOnly(name, first)) {
                oneCase = false;
                return;
            }
            longName = longName || name.size() > 1;
            bool inName[26] = {};
            for (char letter : name) {
                lettersRepeat = lettersRepeat || inName[letter - first];
                inName[letter - first] = letterHeld[letter - first] = true;
            }
        });
    }
    if (!oneCase) {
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
                if (!lettersOnly(name, first) ||
                    !std::all_of(name.begin(), name.end(),
                                 [&](char c) { return letterHeld[c - first]; })) {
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
    return shorthand_ && name.size() > 1 && lettersOnly(name, shorthandFirst_);
}

bool NameHints::heldByScheme(std::string_view name) const {
    const std::optional<AttributeId> id = problem_.names.find(name);
    return id && held_[*id];
}

bool NameHints::isName(std::string_view name) {
    if (problem_.names.find(name)) {
        return true;
    }
    if (recording_) {
        askedBare_.emplace_back(name);
        return false;
    }
    return schemeHolds(name);
}

std::string NameHints::probableMeaning(std::string_view name) {
    if (recording_) {
        askedNames_.emplace_back(name);
        return {};
    }
    const std::string folded = foldedName(name);
    if (const std::optional<std::string_view> meaning = schemeNameFolding(folded);
        meaning && !folded.empty()) {
        return std::string(*meaning);
    }
    if (shorthandName(name)) {
        return spelledOut(name);
    }
    // Pieces are folded without trimming: a piece with a blank at an end names nothing.
    return concatenation(name, lowerCased(name));
}

std::size_t NameHints::Questions::find(std::string_view text) const {
    const auto found = std::lower_bound(texts.begin(), texts.end(), text);
    return found != texts.end() && *found == text ? static_cast<std::size_t>(found - texts.begin())
                                                  : texts.size();
}

void NameHints::resolve() {
    recording_ = false;
    // The texts asked about stay where the recording put them; the questions look into them.
    std::vector<std::string_view> names(askedNames_.begin(), askedNames_.end());
    sortUniqueNames(names);
    // The questions: every name asked about, folded, and for a name short enough to be split,
    // every piece of it as it stands and in lower case.
    std::size_t pieces = askedBare_.size();
    for (std::string_view name : names) {
        pieces += 1 + (name.size() <= kLongestSplitName ? name.size() * (name.size() + 1) : 0);
    }
    // Past a few pieces per scheme line a dictionary of every scheme name is no larger.
    if (pieces > 1024 && pieces > 4 * problem_.schemeLines.size()) {
        resolveWithDictionary();
        return;
    }
    exact_.texts.assign(askedBare_.begin(), askedBare_.end());
    lowered_.reserve(names.size());
    for (std::string_view name : names) {
        lowered_.push_back(lowerCased(name));
    }
    std::size_t longestFolded = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const std::string_view lower = lowered_[i];
        // Blanks have no case: the fold of the name is its lower case less the blanks around.
        folded_.texts.push_back(trimmed(lower));
        longestFolded = std::max(longestFolded, folded_.texts.back().size());
        if (name.size() > kLongestSplitName) {
            continue;
        }
        longestFolded = std::max(longestFolded, lower.size());
        for (std::size_t begin = 0; begin < name.size(); ++begin) {
            for (std::size_t end = begin + 1; end <= name.size(); ++end) {
                exact_.texts.push_back(name.substr(begin, end - begin));
                folded_.texts.push_back(lower.substr(begin, end - begin));
            }
        }
    }
    for (Questions* questions : {&exact_, &folded_}) {
        sortUniqueNames(questions->texts);
        questions->answered.assign(questions->texts.size(), 0);
        questions->names.assign(questions->texts.size(), {});
    }
    std::string fold;
    for (std::size_t scheme = 0; scheme < problem_.schemeLines.size(); ++scheme) {
        forEachName(problem_.schemeLines.line(scheme), [&](std::string_view name) {
            if (const std::size_t found = exact_.find(name); found != exact_.texts.size()) {
                exact_.answered[found] = true;
            }
            if (trimmed(name).size() > longestFolded) {
                return;  // folds to something longer than any fold asked
            }
            fold = foldedName(name);
            if (const std::size_t found = folded_.find(fold); found != folded_.texts.size()) {
                if (!folded_.answered[found] || name < folded_.names[found]) {
                    folded_.answered[found] = true;
                    folded_.names[found] = name;
                }
            }
        });
    }
}

void NameHints::resolveWithDictionary() {
    schemeNames_.emplace();
    for (std::size_t scheme = 0; scheme < problem_.schemeLines.size(); ++scheme) {
        forEachName(problem_.schemeLines.line(scheme),
                    [&](std::string_view name) { schemeNames_->intern(name); });
    }
    schemeNames_->sortByName();
    std::size_t longest = 0;
    for (const std::string& name : askedNames_) {
        longest = std::max(longest, name.size());
    }
    foldedNames_.emplace(*schemeNames_, std::vector<bool>(schemeNames_->size(), true), longest);
}

bool NameHints::schemeHolds(std::string_view name) const {
    if (schemeNames_) {
        return schemeNames_->find(name).has_value();
    }
    const std::size_t found = exact_.find(name);
    return found != exact_.texts.size() && exact_.answered[found];
}

std::optional<std::string_view> NameHints::schemeNameFolding(std::string_view folded) const {
    if (foldedNames_) {
        if (folded.size() > foldedNames_->longest()) {
            return std::nullopt;
        }
        const std::optional<AttributeId> id = foldedNames_->find(folded);
        return id ? std::optional<std::string_view>(schemeNames_->name(*id)) : std::nullopt;
    }
    const std::size_t found = folded_.find(folded);
    return found != folded_.texts.size() && folded_.answered[found]
               ? std::optional<std::string_view>(folded_.names[found])
               : std::nullopt;
}

std::string spelledOut(std::string_view name) {
    std::string letters;
    for (char letter : name) {
        letters.append(letters.empty() ? "" : ",").append(1, letter);
    }
    return letters;
}

std::string NameHints::concatenation(std::string_view name, std::string_view folded) {
    const std::size_t length = name.size();
    if (length < 2 || length > kLongestSplitName) {
        return {};
    }
    // pieces[i]: the fewest scheme names that spell name[0, i), with the last one's start and name.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> pieces(length + 1, kNone);
    std::vector<std::size_t> start(length + 1, 0);
    std::vector<std::string_view> spelledBy(length + 1);
    pieces[0] = 0;
    for (std::size_t end = 1; end <= length; ++end) {
        for (std::size_t begin = 0; begin < end; ++begin) {
            if (pieces[begin] == kNone || pieces[begin] + 1 >= pieces[end]) {
                continue;
            }
            const std::string_view piece = name.substr(begin, end - begin);
            std::optional<std::string_view> found;
            if (schemeHolds(piece)) {
                found = piece;
            } else {
                found = schemeNameFolding(folded.substr(begin, end - begin));
            }
            if (found) {
                pieces[end] = pieces[begin] + 1;
                start[end] = begin;
                spelledBy[end] = *found;
            }
        }
    }
    if (pieces[length] == kNone || pieces[length] < 2) {
        return {};
    }
    std::vector<std::string_view> spelled;
    for (std::size_t end = length; end != 0; end = start[end]) {
        spelled.push_back(spelledBy[end]);
    }
    std::string meaning;
    for (auto it = spelled.rbegin(); it != spelled.rend(); ++it) {
        if (!meaning.empty()) {
            meaning += ',';
        }
        meaning += *it;
    }
    return meaning;
}

}  // namespace fdpreserve
