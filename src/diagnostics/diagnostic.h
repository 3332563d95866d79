// Diagnostic: one place where a problem file probably says something else than its writer meant.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fdpreserve {

// What a diagnostic is about. Each kind has a stable name (kindName) that scripts match on.
enum class DiagnosticKind {
    unknownName,      // a dependency names a name that no scheme holds
    shorthand,        // a scheme name of capital letters run together, in a file written so
    blankAroundName,  // a name begins or ends with a space or a tab
    controlByte,      // a name holds a control byte, such as a carriage return of an old line end
    emptyName,        // a comma or an arrow with no name on one side
    blankLine,        // a line of blanks only, which does not end a block as an empty line would
    arrowInScheme,    // a scheme line holds "->": the empty line before the dependencies is missing
    noArrow,          // a dependency line without "->"
    severalArrows,    // a dependency line with more than one "->"
    noSchemes,        // the file begins with an empty line
    noDependencies,   // the problem has no dependencies, so it is preserved whatever it holds
    emptyProblem,     // neither schemes nor dependencies
    ignoredLines,     // lines after the empty line that ends the dependencies, never read
    commentLine,      // a line that begins as a comment does in other languages ("# ex. 3")
    notation,         // a line in another notation: R(A,B,C), {A,B}, A;B;C, A B C, A-->B
    byteOrderMark,    // the file begins with a UTF-8 byte-order mark, read as part of a name
    wholeRelation,    // a scheme holds every name of the others: the relation beside its parts
    assignmentMismatch,  // with --against: a name or a dependency that is not the assignment's
};

// "unknown-name", "blank-around-name", ...: the name a report gives the kind.
std::string_view kindName(DiagnosticKind kind);

// The bytes [begin, end) of the problem file and what the hint would put in their place: the
// line as its writer probably meant it, for `--fix`. Offsets count bytes from the file's start.
struct Correction {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;

    bool operator==(const Correction&) const = default;
};

// One more place of a diagnostic's cause, with its own correction where it has one.
struct DiagnosticPlace {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endColumn = 0;
    std::optional<Correction> correction;

    bool operator==(const DiagnosticPlace&) const = default;
};

// A place in the problem file and what is said about it. Lines and columns count from 1 and in
// bytes, columns from the start of the line (a carriage return of a CR LF line end is in no
// line); the range is [column, endColumn), empty when the place is a point (the end of a line).
// The message says what the file says in one sentence; the hint, when there is one, says what was
// probably meant. Both hold a name's bytes as they stand, for the writers to escape. One slip
// that shows at many places (a blank after every comma) is one diagnostic: its first place is the
// diagnostic's own, the others follow in `morePlaces`.
struct Diagnostic {
    Diagnostic() = default;
    // The correction is last and may be left out, as most diagnostics have none.
    Diagnostic(DiagnosticKind kindOf, std::size_t lineOf, std::size_t columnOf,
               std::size_t endColumnOf, std::string messageOf, std::string hintOf,
               std::optional<Correction> correctionOf = std::nullopt)
        : kind(kindOf),
          line(lineOf),
          column(columnOf),
          endColumn(endColumnOf),
          message(std::move(messageOf)),
          hint(std::move(hintOf)),
          correction(std::move(correctionOf)) {}

    DiagnosticKind kind = DiagnosticKind::unknownName;
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endColumn = 0;
    std::string message;
    std::string hint;  // empty when there is none
    // Where the hint is a corrected text: the correction that writes it into the file.
    std::optional<Correction> correction;
    // The other places of the same cause, in file order; empty for a slip at one place.
    std::vector<DiagnosticPlace> morePlaces;

    bool operator==(const Diagnostic&) const = default;
};

// For test failures: kind, line:column-endColumn, message and hint.
std::ostream& operator<<(std::ostream& out, const Diagnostic& diagnostic);

}  // namespace fdpreserve
