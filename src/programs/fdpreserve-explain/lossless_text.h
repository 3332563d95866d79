// writeLosslessText: the text report's closing block, whether the join of the schemes is lossless.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "problem/problem.h"
#include "reasoning/lossless_join.h"

namespace fdpreserve {

// Writes an empty line and `lossless join: yes` or `lossless join: no`, then the proof, each line
// indented by two blanks. Rows are the schemes, numbered by their lines. Yes: the chase steps that
// lead to a row of a, one a line (`B->C (line 5): rows 1 and 2 agree on {B}, so row 1 gets a for
// C`), and that row. No: the names that no scheme holds, if any, and the final tableau, drawn as a
// table (a; bN for the symbol class N that rows share; · for a symbol of one row) up to kTableRows
// rows and kTableNames names, each at most kWidestName wide, otherwise the names each row lacks.
// For two schemes that hold every name, one more line gives the textbook's reason by closure.
// Names as shownName shows them, sets in braces.
// `otherNames` are every name of the problem without an id, in name order (allOtherNames).
void writeLosslessText(const Problem& problem, const LosslessJoin& answer,
                       std::span<const std::string_view> otherNames, std::ostream& out);

// Decides the problem's lossless join and writes it as above.
void writeLosslessText(const Problem& problem, std::span<const std::string_view> otherNames,
                       std::ostream& out);

}  // namespace fdpreserve
