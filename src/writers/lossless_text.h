// writeLosslessText: the text report's closing block, whether the join of the schemes is lossless.
#pragma once

#include <ostream>

#include "report/report.h"

namespace fdpreserve {

// Writes an empty line and `lossless join: yes` or `lossless join: no`, then the proof, each line
// indented by two blanks. Rows are the schemes, numbered by their lines. Yes: the chase steps that
// lead to a row of a, one a line (`B->C (line 5): rows 1 and 2 agree on {B}, so row 1 gets a for
// C`), and that row. No: the names that no scheme holds, if any, and the final tableau, drawn as a
// table (a; bN for the symbol class N that rows share; · for a symbol of one row) up to kTableRows
// rows and kTableNames names, each at most kWidestName wide, otherwise the names each row lacks.
// When the two-scheme reason applies (LosslessAccount::twoSchemes), one more line gives it.
// Names as shownName shows them, sets in braces.
void writeLosslessText(Report& report, std::ostream& out);

}  // namespace fdpreserve
