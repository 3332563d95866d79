// writeTextReport: the explanation of a whole problem, for a person to read.
#pragma once

#include <ostream>
#include <string>

#include "report/report.h"

namespace fdpreserve {

// Writes a summary line (schemes, names, dependencies, how many are lost, the verdict), then one
// block per scheme on its own (writeSchemeAccountText), then one block per dependency in file
// order, headed by its line number: a preserved one with the scheme that holds it or its derivation
// steps, a lost one with what the schemes reach from its lhs, the names missing, the steps that
// reach them, the scheme that would mend it with that scheme's normal form, and a counterexample of
// two rows (a table, or a sentence when the names are too many or too wide). Schemes and
// dependencies are written with their names in name order, each once (the line B,A,A->C as A,B->C),
// and with their line numbers to find the lines as written; sets in braces. Names are shown by
// printable(), so every block line stays one line, but the empty name as "" (and the name of two
// quotes, which would read as it, as \x22\x22). With the passes included in the report, each
// dependency block ends with their table (writeTraceText); the report closes with the lossless join
// (writeLosslessText). Writing stops once `out` fails.
void writeTextReport(Report& report, std::ostream& out);

}  // namespace fdpreserve
