// Test support: reading problems from text and showing sets by name.
#include "support/problem_text.h"

#include <sstream>
#include <stdexcept>

#include "problem/check_dependency_preservation.h"
#include "problem/problem_reader.h"
#include "problem/reading_phase.h"
#include "problem/verdict_input.h"

namespace fdpreserve::testing {
namespace {

// Names are shown with every byte outside printable ASCII escaped, so a failure shows blanks,
// carriage returns and NUL bytes.
std::string quoted(std::string_view name) {
    std::string shown = "\"";
    for (char byte : name) {
        const auto value = static_cast<unsigned char>(byte);
        // Each byte below 0x20, each from 0x7f up, and each quote or backslash becomes \xHH in
        // lowercase hex. A carriage return shows as \x0d, and the bytes of a UTF-8 letter are
        // escaped one at a time. Escaping the quote and the backslash means a name can never seem
        // to end early or hold an escape of its own.
        if (value < 0x20 || value >= 0x7f || byte == '"' || byte == '\\') {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            // The high nibble picks the first digit and the low nibble the second: 0x0d gives '0'
            // and then 'd'.
            shown += kHex[value >> 4];
            shown += kHex[value & 15];
        } else {
            shown += byte;
        }
    }
    return shown + "\"";
}

}  // namespace

ReadProblem readProblem(std::string_view text) {
    // The copy is made first and shared, so the Problem read from it looks into bytes that outlive
    // `text` and that every copy of the ReadProblem shares.
    auto bytes = std::make_shared<const std::string>(text);
    // The reading phase runs here only for its echo, over `text` itself; the Problem is read by
    // fdpreserve::readProblem from the shared copy.
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    readVerdictInput(reader, echo);
    ReadProblem problem{fdpreserve::readProblem(*bytes), echo.str(), bytes};
    return problem;
}

ReadProblem readWholeProblem(std::string_view text) {
    auto bytes = std::make_shared<const std::string>(text);
    MemoryByteSource source(text);
    ProblemReader reader(&source);
    std::ostringstream echo;
    ReadProblem problem;
    std::string_view line;
    // Both calls share one reader and one `line`, so the dependency list's reading starts where
    // the decomposition's stopped, with whatever line the first call left in `line`.
    readDecomposition(reader, echo, line, problem.names, problem.decomposition);
    readDependencyList(reader, echo, line, problem.names, problem.dependencies);
    // One mapping from sortByName renumbers both the decomposition and the dependencies, so their
    // ids still name the same attributes once the names sit in name order.
    const std::vector<AttributeId> newIdOf = problem.names.sortByName();
    problem.decomposition.renumber(newIdOf);
    problem.dependencies.renumber(newIdOf);
    // Every name has an id, so no line holds another; the lines are the reading's own.
    problem.schemeLines = fdpreserve::readProblem(*bytes).schemeLines;
    // One zero bit per scheme, rounded up to whole 64-bit words: 65 schemes take (65 + 63) / 64 =
    // 2 words, and 64 schemes take 1.
    problem.otherNameBits.assign((problem.decomposition.size() + 63) / 64, 0);
    problem.transcript = echo.str();
    problem.bytes = bytes;
    return problem;
}

AttributeId ReadProblem::id(std::string_view name) {
    // intern adds a name it has not seen before, so a grown table is how an absent name shows; the
    // lookup throws rather than hand out the fresh id.
    const std::size_t before = names.size();
    const AttributeId found = names.intern(name);
    if (names.size() != before) {
        throw std::invalid_argument("the problem has no attribute " + quoted(name));
    }
    return found;
}

AttributeSet ReadProblem::set(const std::vector<std::string>& members, std::size_t size) {
    // Every name goes through id, so an unknown name throws before any set is returned.
    AttributeSet result(size);
    for (const std::string& name : members) {
        result.insertAttribute(id(name));
    }
    return result;
}

std::string resultFor(std::string_view problemText) {
    // The whole check runs on the text in memory, and the string stream collects every byte that
    // it writes.
    MemoryByteSource source(problemText);
    ProblemReader reader(&source);
    std::ostringstream result;
    checkDependencyPreservation(reader, result);
    return result.str();
}

std::string describe(AttributeSetView set, const AttributeNames& names) {
    std::string shown = "{";
    for (std::size_t i = 0; i < set.size(); ++i) {
        // A separator goes before every name but the first, so an empty set shows as {} with
        // nothing inside.
        shown += (i == 0 ? "" : ", ") + quoted(names.name(set[i]));
    }
    return shown + "}";
}

std::string describe(const std::vector<AttributeId>& ids, const AttributeNames& names) {
    return describe(AttributeSetView(ids), names);
}

std::string describe(const AttributeSetList& sets, const AttributeNames& names) {
    std::string shown = "[";
    for (AttributeSetList::Iterator at = sets.begin(); at != sets.end(); ++at) {
        // The same separator rule applies per set, and an empty list shows as [].
        shown += (at == sets.begin() ? "" : ", ") + describe(*at, names);
    }
    return shown + "]";
}

std::string describe(const DependencyList& dependencies, const AttributeNames& names) {
    std::string shown = "[";
    for (DependencyList::Iterator at = dependencies.begin(); at != dependencies.end(); ++at) {
        // Each dependency is its lhs, an arrow and its rhs, and each side is shown by the set
        // overload.
        shown += (at == dependencies.begin() ? "" : ", ") + describe((*at).lhs, names) + " -> " +
                 describe((*at).rhs, names);
    }
    return shown + "]";
}

}  // namespace fdpreserve::testing
