// The straightforward build of fdpreserve's steps over std::set<std::string>: the speed baseline
// of the benchmarks and an independent oracle for the tool's result files.
//
// Deliberately independent of the library in src/: the same steps in the same order, with the
// plainest data structures the standard library offers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <istream>
#include <iterator>
#include <list>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace baseline {

// Names are byte strings; std::string's default comparison is the byte-wise unsigned order.
using AttributeSet = std::set<std::string>;
using Decomposition = std::list<AttributeSet>;

struct FunctionalDependency {
    AttributeSet lhs;
    AttributeSet rhs;
};

using DependencyList = std::list<FunctionalDependency>;

// ---- Attribute sets -------------------------------------------------------------------------

inline void insertAll(AttributeSet& target, const AttributeSet& source) {
    target.insert(source.begin(), source.end());
}

// Adds the names common to first and second to target; target is not emptied first.
inline void intersectInto(const AttributeSet& first, const AttributeSet& second,
                          AttributeSet& target) {
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::inserter(target, target.end()));
}

inline bool containsAll(const AttributeSet& container, const AttributeSet& candidate) {
    return std::includes(container.begin(), container.end(), candidate.begin(), candidate.end());
}

// Splits the text at every comma; every piece, the empty one included, is a name. The result is
// never empty: an empty text yields the set holding the empty name.
inline AttributeSet parseAttributeList(std::string text) {
    AttributeSet result;
    std::size_t comma = text.find(',');
    result.insert(text.substr(0, comma));
    text.erase(0, comma);
    while (!text.empty()) {
        text.erase(0, 1);  // the comma that ended the previous name
        comma = text.find(',');
        result.insert(text.substr(0, comma));
        text.erase(0, comma);
    }
    return result;
}

// ---- Reading the problem file ---------------------------------------------------------------

// ready: the last attempt ended at a line feed (or nothing was read yet);
// ended: the last attempt took at least one character and then met the end of the file;
// failed: an attempt delivered nothing, or the file did not open. Failed is final.
enum class ReaderCondition { ready, ended, failed };

struct ProblemReader {
    std::istream& stream;
    ReaderCondition condition;
};

// One read attempt and its echo. A failed attempt leaves the current line as it was, and the
// echo then repeats what it still holds. A CR is stripped only when a line feed followed it.
inline void readAndEchoLine(ProblemReader& reader, std::ostream& result, std::string& currentLine) {
    if (reader.condition != ReaderCondition::ready) {
        reader.condition = ReaderCondition::failed;
    } else {
        std::getline(reader.stream, currentLine);
        if (reader.stream.fail()) {
            reader.condition = ReaderCondition::failed;  // nothing at all before the end of file
        } else if (reader.stream.eof()) {
            reader.condition = ReaderCondition::ended;  // a last line without a line feed
        } else {
            reader.condition = ReaderCondition::ready;
            if (!currentLine.empty() && currentLine.back() == '\r') {
                currentLine.pop_back();
            }
        }
    }
    result << currentLine << '\n';
    result.flush();
}

inline void readDecomposition(ProblemReader& reader, std::ostream& result, std::string& currentLine,
                              Decomposition& decomposition) {
    readAndEchoLine(reader, result, currentLine);
    while (reader.condition != ReaderCondition::failed && !currentLine.empty()) {
        decomposition.push_back(parseAttributeList(currentLine));
        readAndEchoLine(reader, result, currentLine);
    }
}

// Each line is cut at its first "->". A line without an arrow gives the whole line as its left
// side and the line less its first character as its right side: the not-found position plus the
// arrow's two characters wraps to one in unsigned arithmetic.
inline void readDependencyList(ProblemReader& reader, std::ostream& result,
                               std::string& currentLine, DependencyList& dependencies) {
    readAndEchoLine(reader, result, currentLine);
    while (reader.condition != ReaderCondition::failed && !currentLine.empty()) {
        const std::size_t arrow = currentLine.find("->");
        AttributeSet lhs = parseAttributeList(currentLine.substr(0, arrow));
        currentLine.erase(0, arrow + 2);
        AttributeSet rhs = parseAttributeList(currentLine);
        dependencies.push_back(FunctionalDependency{std::move(lhs), std::move(rhs)});
        readAndEchoLine(reader, result, currentLine);
    }
}

// ---- Dependency reasoning -------------------------------------------------------------------

// The plain iterative closure: every pass walks the whole list; stops after a pass adding nothing.
inline AttributeSet attributeClosure(const AttributeSet& start,
                                     const DependencyList& dependencies) {
    AttributeSet result = start;
    std::size_t rememberedSize = 0;
    while (result.size() != rememberedSize) {
        rememberedSize = result.size();
        for (const FunctionalDependency& dependency : dependencies) {
            if (containsAll(result, dependency.lhs)) {
                insertAll(result, dependency.rhs);
            }
        }
    }
    return result;
}

// The pass-by-pass preservation test: each scheme adds its share of the closure of what it
// shares with the reached set, until a whole pass adds nothing.
inline bool preservesDependency(const Decomposition& decomposition,
                                const FunctionalDependency& dependency,
                                const DependencyList& dependencies) {
    AttributeSet reached = dependency.lhs;
    std::size_t rememberedSize = 0;
    while (reached.size() != rememberedSize) {
        rememberedSize = reached.size();
        for (const AttributeSet& scheme : decomposition) {
            AttributeSet part;
            intersectInto(scheme, reached, part);
            const AttributeSet closure = attributeClosure(part, dependencies);
            intersectInto(scheme, closure, part);
            insertAll(reached, part);
        }
    }
    return containsAll(reached, dependency.rhs);
}

// Tests the dependencies in input order up to the first one not preserved, then writes a line
// end and the verdict word, with no line end after the word.
inline void writeVerdict(const Decomposition& decomposition, const DependencyList& dependencies,
                         std::ostream& result) {
    bool preserved = true;
    for (const FunctionalDependency& dependency : dependencies) {
        if (!preservesDependency(decomposition, dependency, dependencies)) {
            preserved = false;
            break;
        }
    }
    result << '\n';
    result.flush();
    result << (preserved ? "fuggosegorzo" : "nem fugosegorzo");
}

// A problem read from text (the transcript is discarded), for the micro benchmarks.
struct Problem {
    Decomposition decomposition;
    DependencyList dependencies;
};

inline Problem readProblem(const std::string& text) {
    std::istringstream input(text);
    ProblemReader reader{input, ReaderCondition::ready};
    std::ostringstream echo;
    std::string currentLine;
    Problem problem;
    readDecomposition(reader, echo, currentLine, problem.decomposition);
    readDependencyList(reader, echo, currentLine, problem.dependencies);
    return problem;
}

}  // namespace baseline
