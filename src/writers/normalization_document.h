// writeNormalizationDocument: the relation's report as a document for a solution sheet, in
// whatever markup the Document writes (Markdown, LaTeX).
#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "reasoning/problem.h"
#include "report/normalization_account.h"
#include "writers/document.h"

namespace fdpreserve {

// Writes, under a level-1 heading of `fileName`: R and F in one paragraph; the warnings; the
// closure of every left side (a table), and of each set asked with its steps (a table); the keys
// and the prime names; the minimal cover's steps (a list), the minimal and the canonical cover;
// R's normal form with the dependency that breaks the next one; the 3NF synthesis (a table of
// schemes and where each came from) and the BCNF decomposition (a table of splits, the schemes,
// the lost dependencies), each with what the checks said. The words are the text report's.
void writeNormalizationDocument(std::string_view fileName, const Problem& relation,
                                const NormalizationAccount& account,
                                const std::vector<Diagnostic>& diagnostics, Document& document);

}  // namespace fdpreserve
