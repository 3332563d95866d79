// applyCorrections: the corrections sorted by where they start, then spliced into a copy.
#include "diagnostics/corrections.h"

#include <algorithm>
#include <tuple>

namespace fdpreserve {

std::string applyCorrections(std::string_view file, const std::vector<Diagnostic>& diagnostics) {
    std::vector<const Correction*> corrections;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.correction) {
            corrections.push_back(&*diagnostic.correction);
        }
        for (const DiagnosticPlace& place : diagnostic.morePlaces) {
            if (place.correction) {
                corrections.push_back(&*place.correction);
            }
        }
    }
    // Sorted by the bytes they replace, then by their text: which of two overlapping corrections
    // wins depends on nothing but the corrections, not on how diagnostics group their places.
    std::sort(corrections.begin(), corrections.end(), [](const Correction* a, const Correction* b) {
        return std::tie(a->begin, a->end, a->text) < std::tie(b->begin, b->end, b->text);
    });
    std::string corrected;
    corrected.reserve(file.size());
    std::size_t copied = 0;
    for (const Correction* correction : corrections) {
        // A deletion of nothing at the place where another correction starts still counts.
        if (correction->begin < copied || correction->end > file.size()) {
            continue;
        }
        corrected.append(file.substr(copied, correction->begin - copied));
        corrected.append(correction->text);
        copied = correction->end;
    }
    corrected.append(file.substr(copied));
    return corrected;
}

}  // namespace fdpreserve
