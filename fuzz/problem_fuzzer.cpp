// The fuzz target: any bytes as a problem file, through the whole in-memory run, the explanation
// of every dependency, the account of every scheme and the lossless-join test, every answer
// checked against the reading model, the slow closure, the dense chase and the textbook
// definitions (a relation of few names: its keys, covers, normal form and decompositions too); the
// diagnostics, held inside the file and apart from the report; and the Markdown
// and LaTeX reports, whose shape no name may break.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reasoning/scheme_analysis.h"
#include "reference/agreement_check.h"
#include "reference/diagnostics_check.h"
#include "reference/document_check.h"
#include "reference/escaped_text.h"
#include "reference/explanation_check.h"
#include "reference/lossless_check.h"
#include "reference/normalization_check.h"
#include "reference/scheme_analysis_check.h"

namespace {

// Every behaviour of the reader and of the reasoning shows in a few short lines, while the cost of
// a verdict grows with about the fourth power of the number of lines (dependencies tested, passes,
// schemes, closure passes, dependencies per pass): a chain of names that fills 2 KiB takes seconds
// under the sanitizers, one that fills 4 KiB a minute. Longer inputs only make each run slower.
constexpr std::size_t kMaxInputBytes = 2048;

// Tighter than in the reference test, so that no single input costs more than a few milliseconds:
// the subsets of the definition checks and the slow closures grow fast with a problem's size. A
// scheme within them has at most ten names, which the scheme analysis always works out.
constexpr fdpreserve::CheckLimits kLimits{
    .largestScheme = 10,
    .subsetBudget = std::size_t{1} << 11,
    .dependencyBudget = 64,
    .closureStarts = 16,
};
static_assert(kLimits.largestScheme <= fdpreserve::SchemeAnalyzer::kAlwaysWorkedOut,
              "a scheme of more names is worked out within a budget of up to a second");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) {
        return -1;  // keeps the input out of the corpus
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string disagreement = fdpreserve::checkAgreement(text, kLimits).disagreement;
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkExplanations(text, kLimits);
    }
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkSchemeAnalyses(text, kLimits);
    }
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkDiagnostics(text);
    }
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkLosslessJoin(text).disagreement;
    }
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkDocuments(text);
    }
    if (disagreement.empty()) {
        disagreement = fdpreserve::checkNormalizationOfText(text);
    }
    if (!disagreement.empty()) {
        std::fprintf(stderr, "problem text %s\n%s", fdpreserve::escapedText(text).c_str(),
                     disagreement.c_str());
        std::abort();
    }
    return 0;
}
