// checkAgreement: one problem text run through the tool and through the references, every answer
// compared: the result file, the lists read, closures and verdicts over every set representation,
// the verdict by the textbook definition, and every explanation checked as a certificate.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fdpreserve {

// The reference checks that grow fast with the problem are skipped past these sizes.
struct CheckLimits {
    // The definition check tries every subset of every scheme.
    std::size_t largestScheme = 12;
    std::size_t subsetBudget = std::size_t{1} << 14;
    // Per-dependency verdicts and the slow closure cost about the square of this.
    std::size_t dependencyBudget = 256;
    // Closures are compared for this many start sets taken from the problem.
    std::size_t closureStarts = 24;
};

struct AgreementReport {
    std::string disagreement;  // empty when every answer agrees
    bool definitionChecked = false;
    bool preserved = false;  // the verdict word of the run
    std::size_t nameCount = 0;
};

AgreementReport checkAgreement(std::string_view problemText, const CheckLimits& limits = {});

}  // namespace fdpreserve
