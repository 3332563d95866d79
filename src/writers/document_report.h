// writeDocumentReport: the report of one problem file as a document for a solution sheet or
// slides, in whatever markup the Document writes (Markdown, LaTeX).
#pragma once

#include <string_view>

#include "report/report.h"
#include "writers/document.h"

namespace fdpreserve {

// Writes, under a level-1 heading of `fileName`: the summary (the counts, the verdict and the
// lossless join); the warnings, one list item each; the schemes, a table row each (line, names,
// projected dependencies, keys, normal form with the dependency that breaks the next form up);
// a level-3 heading per dependency with its derivation (a table of steps), or, for a lost one,
// the steps, what the schemes reach, the missing names, the repair with its normal form and the
// counterexample (a table of two rows up to kCounterexampleNames names); its passes as a table
// when the report includes them; and the lossless join with the chase's steps as a table, or the
// final tableau (a table up to kTableauRows rows and kTableauNames names, otherwise a list of what
// each row lacks), and the two-scheme reason where it applies; and, when the report was compared
// with an assignment, a section "Against the assignment": the answer and a list item per
// difference. The words are the text report's.
void writeDocumentReport(std::string_view fileName, Report& report, Document& document);

}  // namespace fdpreserve
