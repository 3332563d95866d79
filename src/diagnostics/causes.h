// The cause behind a diagnostic, so that one slip made at many places is said once: a blank after
// every comma is one warning with its places listed, not one warning per name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"

namespace fdpreserve {

enum class Cause {
    own,                 // a slip of its own place
    blanksInNames,       // blanks around names, and the dependency names that miss them
    shorthand,           // scheme names run together, and the dependency letters that miss them
    unknownNamesOfLine,  // names in no scheme on one dependency line
    notation,            // lines in one other notation
    controlByte,         // one control byte in names
    commentLines,        // lines that begin as comments do
};

// A diagnostic found at one place, with what it shares with others: diagnostics of the same cause
// and the same key (the line for unknown names, the notation, what the control byte is called)
// are one slip.
struct CausedDiagnostic {
    Diagnostic diagnostic;
    Cause cause = Cause::own;
    std::string key;
    std::string subject;  // what a merged message quotes of this place: its name
};

// `found`, in file order, with the diagnostics of each cause merged into the first of them: its
// message says the cause and counts its places, its hint is the first place's line corrected
// where the places have corrections, and the other places follow in `morePlaces`. A cause found
// at one place keeps its own message. `file` is the problem file that the corrections count in.
std::vector<Diagnostic> sayEachCauseOnce(std::vector<CausedDiagnostic> found,
                                         std::string_view file);

}  // namespace fdpreserve
