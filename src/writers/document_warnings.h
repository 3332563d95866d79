// writeDocumentWarnings: a report's warnings as a part of a document, the same in every report
// that has them.
#pragma once

#include <vector>

#include "diagnostics/diagnostic.h"
#include "writers/document.h"

namespace fdpreserve {

// A level-2 heading "Warnings" and a list item per warning: its line, column, message, kind and
// hint. Nothing when there is none.
void writeDocumentWarnings(const std::vector<Diagnostic>& diagnostics, Document& document);

}  // namespace fdpreserve
