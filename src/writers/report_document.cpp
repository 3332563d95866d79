// beginReportDocument: the markup's writer, begun.
#include "writers/report_document.h"

#include "writers/latex_document.h"
#include "writers/markdown_document.h"

namespace fdpreserve {

// Any markup other than markdown gets LaTeX. begin() is called here, so callers write reports
// straight in and end the document themselves.
std::unique_ptr<Document> beginReportDocument(DocumentMarkup markup, std::ostream& out) {
    std::unique_ptr<Document> document;
    if (markup == DocumentMarkup::markdown) {
        document = std::make_unique<MarkdownDocument>(out);
    } else {
        document = std::make_unique<LatexDocument>(out);
    }
    document->begin();
    return document;
}

}  // namespace fdpreserve
