// Diagnostic: the kinds' names.
#include "diagnostics/diagnostic.h"

namespace fdpreserve {

// Maps each kind to the stable name that reports print and scripts match on. The switch has no
// default, so a new DiagnosticKind without its own case here falls through and is reported as
// "unknown".
std::string_view kindName(DiagnosticKind kind) {
    switch (kind) {
        case DiagnosticKind::unknownName:
            return "unknown-name";
        case DiagnosticKind::shorthand:
            return "shorthand";
        case DiagnosticKind::blankAroundName:
            return "blank-around-name";
        case DiagnosticKind::controlByte:
            return "control-byte";
        case DiagnosticKind::emptyName:
            return "empty-name";
        case DiagnosticKind::blankLine:
            return "blank-line";
        case DiagnosticKind::arrowInScheme:
            return "arrow-in-scheme";
        case DiagnosticKind::noArrow:
            return "no-arrow";
        case DiagnosticKind::severalArrows:
            return "several-arrows";
        case DiagnosticKind::noSchemes:
            return "no-schemes";
        case DiagnosticKind::noDependencies:
            return "no-dependencies";
        case DiagnosticKind::emptyProblem:
            return "empty-problem";
        case DiagnosticKind::ignoredLines:
            return "ignored-lines";
        case DiagnosticKind::commentLine:
            return "comment-line";
        case DiagnosticKind::notation:
            return "notation";
        case DiagnosticKind::byteOrderMark:
            return "byte-order-mark";
        case DiagnosticKind::wholeRelation:
            return "whole-relation";
        case DiagnosticKind::assignmentMismatch:
            return "assignment-mismatch";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // DiagnosticKind; every enumerator shown returns above.
    return "unknown";
}

// Prints one line such as "unknown-name at 3:5-7: message / hint: text". Neither morePlaces nor
// the correction is printed, so two diagnostics that differ only there print alike even when
// operator== tells them apart.
std::ostream& operator<<(std::ostream& out, const Diagnostic& diagnostic) {
    return out << kindName(diagnostic.kind) << " at " << diagnostic.line << ":" << diagnostic.column
               << "-" << diagnostic.endColumn << ": " << diagnostic.message
               << " / hint: " << diagnostic.hint;
}

}  // namespace fdpreserve
