// writeDocumentWarnings: one list item per warning.
#include "writers/document_warnings.h"

#include <string>

#include "writers/text_diagnostics.h"

namespace fdpreserve {

// Nothing is written for an empty list, so a report without warnings gets no empty "Warnings"
// heading.
void writeDocumentWarnings(const std::vector<Diagnostic>& diagnostics, Document& document) {
    if (diagnostics.empty()) {
        return;
    }
    document.heading(2, Inline().words("Warnings"));
    for (const Diagnostic& diagnostic : diagnostics) {
        Inline item;
        // The message and hint go in as name pieces, so each Document sets their bytes as it sets
        // names (LatexDocument shows them through shownName and escapes them byte by byte); the
        // position, kind and linking words are plain words.
        item.words("line " + std::to_string(diagnostic.line) + ", column " +
                   std::to_string(diagnostic.column) + ": ")
            .name(diagnostic.message)
            .words(" [" + std::string(kindName(diagnostic.kind)) + "]");
        if (!diagnostic.hint.empty()) {
            item.words("; hint: ").name(diagnostic.hint);
        }
        if (!diagnostic.morePlaces.empty()) {
            item.words("; " + otherPlaces(diagnostic));
        }
        document.listItem(item);
    }
}

}  // namespace fdpreserve
