// The schemes' other names: each line cut again, the pieces without an id kept.
#include "problem/scheme_names.h"

#include <algorithm>
#include <numeric>

#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

// Appends the names of `line` that `names` does not hold, repeats included.
void appendOthers(std::string_view line, const AttributeNames& names, const NameFilter& filter,
                  std::vector<std::string_view>& others) {
    // A name the filter rules out by its length and first bytes is kept without a lookup; a name
    // it may hold is kept only when `names` does not find it.
    forEachName(line, [&](std::string_view name) {
        if (!filter.mayHold(firstBytesWord(name.data(), name.size()), name.size()) ||
            !names.find(name)) {
            others.push_back(name);
        }
    });
}

}  // namespace

OtherNames::OtherNames(const Problem& problem) : problem_(problem), filter_(problem.names) {}

std::span<const std::string_view> OtherNames::of(std::size_t scheme) {
    // Clearing the one buffer invalidates any span this reader gave before, and leaves the answer
    // empty for a scheme that is not looked into.
    names_.clear();
    // Only a scheme the problem marks as holding other names has its line cut again.
    if (problem_.holdsOtherNames(scheme)) {
        appendOthers(problem_.schemeLines.line(scheme), problem_.names, filter_, names_);
        // appendOthers keeps repeats, so a name written twice on the line is left once here.
        sortUniqueNames(names_);
    }
    return names_;
}

std::vector<std::string_view> mergedNames(const AttributeNames& names, AttributeSetView ids,
                                          std::span<const std::string_view> others) {
    std::vector<std::string_view> merged;
    merged.reserve(ids.size() + others.size());
    std::size_t other = 0;
    for (AttributeId id : ids) {
        const std::string_view name = names.name(id);
        // Strict < is enough because no name of `others` is one of `names`. Example: ids naming B
        // and D, others A, C, E: A goes before B, C before D, and E is appended after the loop.
        while (other < others.size() && others[other] < name) {
            merged.push_back(others[other++]);
        }
        merged.push_back(name);
    }
    merged.insert(merged.end(), others.begin() + static_cast<std::ptrdiff_t>(other), others.end());
    return merged;
}

std::vector<std::string_view> allOtherNames(const Problem& problem) {
    const NameFilter filter(problem.names);
    std::vector<std::string_view> others;
    for (std::size_t scheme = 0; scheme < problem.schemeLines.size(); ++scheme) {
        if (problem.holdsOtherNames(scheme)) {
            appendOthers(problem.schemeLines.line(scheme), problem.names, filter, others);
        }
    }
    sortUniqueNames(others);
    return others;
}

std::vector<std::string_view> everyName(const AttributeNames& names,
                                        std::span<const std::string_view> otherNames) {
    // Ids 0 to size-1 are every id, ascending, so the merge yields every name.
    std::vector<AttributeId> ids(names.size());
    std::iota(ids.begin(), ids.end(), AttributeId{0});
    return mergedNames(names, ids, otherNames);
}

void sortUniqueNames(std::vector<std::string_view>& names) {
    // std::unique drops only neighbours that are equal, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace fdpreserve
