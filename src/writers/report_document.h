// beginReportDocument: the one document that the Markdown or LaTeX reports of every file given
// make together (the report programs), or a problem's alone (the page).
#pragma once

#include <memory>
#include <ostream>

#include "writers/document.h"

namespace fdpreserve {

enum class DocumentMarkup { markdown, latex };

// A document in `markup` on `out`, begun: each file's report goes into it, and the caller ends it
// once every file is written.
std::unique_ptr<Document> beginReportDocument(DocumentMarkup markup, std::ostream& out);

}  // namespace fdpreserve
