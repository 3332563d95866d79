// TEMPORARY STAND-IN: the JSON report computed here until the library's own report replaces it.
#include "explanation_stand_in.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "attributes/attribute_set.h"
#include "reasoning/attribute_closure.h"
#include "reasoning/preserves_dependency.h"

namespace fdpreserve {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is not one
// (a stray continuation byte, a truncated sequence, an overlong form, a surrogate, past U+10FFFF).
std::size_t utf8SequenceLength(std::string_view bytes) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(0);
    std::size_t length = 0;
    unsigned char low = 0x80;   // the range of the second byte, narrowed for the lead bytes that
    unsigned char high = 0xBF;  // would otherwise allow overlong forms, surrogates or too much
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byteAt(1) < low || byteAt(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byteAt(i) < 0x80 || byteAt(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A name as a JSON string: well-formed UTF-8 as it is, control bytes, quotes and backslashes
// escaped, and every byte outside well-formed UTF-8 as the lone surrogate \udcXX, so
// no name is lost or merged with another.
void writeJsonString(std::string_view bytes, std::ostream& out) {
    constexpr char kHex[] = "0123456789abcdef";
    out << '"';
    while (!bytes.empty()) {
        const auto byte = static_cast<unsigned char>(bytes[0]);
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            out << "\\udc" << kHex[byte >> 4] << kHex[byte & 15];
            bytes.remove_prefix(1);
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out << '\\' << bytes[0];
        } else if (byte < 0x20) {
            out << "\\u00" << kHex[byte >> 4] << kHex[byte & 15];
        } else {
            out.write(bytes.data(), static_cast<std::streamsize>(length));
        }
        bytes.remove_prefix(length);
    }
    out << '"';
}

template <class Ids>
void writeNameList(const AttributeNames& names, const Ids& ids, std::ostream& out) {
    out << '[';
    bool first = true;
    for (AttributeId id : ids) {
        out << (first ? "" : ", ");
        first = false;
        writeJsonString(names.name(id), out);
    }
    out << ']';
}

AttributeSet setOf(AttributeSetView ids, std::size_t universe) {
    AttributeSet set(universe);
    insertAll(set, ids);
    return set;
}

// The ids of `ids` that `set` holds (keep = true) or lacks (keep = false), in name order.
std::vector<AttributeId> filtered(AttributeSetView ids, const AttributeSet& set, bool keep) {
    std::vector<AttributeId> kept;
    for (AttributeId id : ids) {
        if (set.contains(id) == keep) {
            kept.push_back(id);
        }
    }
    return kept;
}

struct Step {
    std::size_t scheme;
    std::vector<AttributeId> from;
    std::vector<AttributeId> adds;
};

// The test of preservesDependency walked again with its steps written down: passes over the
// schemes, each adding the names of a scheme in the closure of what it shares with the reached
// set, until the rhs is reached or a pass adds nothing. `reached` ends as the last reached set.
std::vector<Step> derive(const Problem& problem, const FunctionalDependency& dependency,
                         AttributeSet& reached) {
    std::vector<Step> steps;
    const AttributeSet rhs = setOf(dependency.rhs, problem.universe());
    AttributeSet shared(problem.universe());
    bool grew = true;
    while (grew && !containsAll(reached, rhs)) {
        grew = false;
        std::size_t index = 0;
        for (AttributeSetView scheme : problem.decomposition) {
            shared.clear();
            intersectInto(scheme, reached, shared);
            // The closure of nothing is nothing: skipping saves a closure per scheme that the
            // reached set does not touch, which is most of them in a large problem.
            if (!shared.empty()) {
                const AttributeSet closure = attributeClosure(shared, problem.dependencies);
                std::vector<AttributeId> adds;
                for (AttributeId id : scheme) {
                    if (closure.contains(id) && !reached.contains(id)) {
                        adds.push_back(id);
                    }
                }
                if (!adds.empty()) {
                    insertAll(reached, adds);
                    steps.push_back({index, shared.ids(), adds});
                    grew = true;
                    if (containsAll(reached, rhs)) {
                        return steps;
                    }
                }
            }
            ++index;
        }
    }
    return steps;
}

void writeDependency(const Problem& problem, const FunctionalDependency& dependency, bool preserved,
                     std::size_t line, std::ostream& out) {
    const AttributeNames& names = problem.names;
    AttributeSet reached = setOf(dependency.lhs, problem.universe());
    const std::vector<Step> steps = derive(problem, dependency, reached);

    out << "    {\"line\": " << line << ", \"lhs\": ";
    writeNameList(names, dependency.lhs, out);
    out << ", \"rhs\": ";
    writeNameList(names, dependency.rhs, out);
    out << ", \"preserved\": " << (preserved ? "true" : "false");
    if (preserved) {
        out << ",\n     \"steps\": [";
        for (std::size_t i = 0; i < steps.size(); ++i) {
            out << (i == 0 ? "" : ", ") << "{\"scheme\": " << steps[i].scheme << ", \"from\": ";
            writeNameList(names, steps[i].from, out);
            out << ", \"adds\": ";
            writeNameList(names, steps[i].adds, out);
            out << '}';
        }
        out << "]}";
        return;
    }
    // A scheme holding the lhs and the missing names mends the dependency: within it the lhs
    // determines the whole rhs, so the test reaches the missing names there.
    const std::vector<AttributeId> missing = filtered(dependency.rhs, reached, false);
    AttributeSet repair = setOf(dependency.lhs, problem.universe());
    insertAll(repair, missing);
    out << ",\n     \"reached\": ";
    writeNameList(names, reached.ids(), out);
    out << ", \"missing\": ";
    writeNameList(names, missing, out);
    out << ", \"repair\": ";
    writeNameList(names, repair.ids(), out);
    out << '}';
}

}  // namespace

void writeExplanationJsonStandIn(const Problem& problem, std::ostream& out) {
    std::vector<bool> preserved;
    for (const FunctionalDependency dependency : problem.dependencies) {
        preserved.push_back(
            preservesDependency(problem.decomposition, dependency, problem.dependencies));
    }
    const bool allPreserved =
        std::find(preserved.begin(), preserved.end(), false) == preserved.end();
    out << "{\"verdict\": \"" << (allPreserved ? "preserved" : "not preserved") << "\",\n";

    // Scheme k is line k + 1; the dependencies follow the empty line after the last scheme.
    out << " \"schemes\": [";
    std::size_t line = 0;
    for (AttributeSetView scheme : problem.decomposition) {
        out << (line == 0 ? "\n" : ",\n") << "    {\"line\": " << line + 1 << ", \"names\": ";
        writeNameList(problem.names, scheme, out);
        out << '}';
        ++line;
    }
    out << "],\n \"dependencies\": [";
    line += 2;
    std::size_t index = 0;
    for (const FunctionalDependency dependency : problem.dependencies) {
        out << (index == 0 ? "\n" : ",\n");
        writeDependency(problem, dependency, preserved[index], line + index, out);
        ++index;
    }
    out << "]}\n";
}

}  // namespace fdpreserve
