// checkedWords: the verdicts of a proposal's checks, in the order the report gives them.
#include "writers/normalization_words.h"

namespace fdpreserve {

// This builds three comma-joined verdicts: the join, preservation and the normal form. For
// example, a lossless proposal that loses 2 dependencies, with a 3NF verdict and third false,
// gives "lossless join, loses 2 dependencies, a scheme NOT in BCNF".
std::string checkedWords(const ProposalCheck& check, bool third) {
    std::string text = check.lossless ? "lossless join" : "LOSSY join";
    const std::size_t lost = check.lost.size();
    text += lost == 0 ? std::string(", preserves every dependency")
                      : std::string(", loses ")
                            .append(std::to_string(lost))
                            .append(lost == 1 ? " dependency" : " dependencies");
    if (!check.normalForm) {
        text += ", normal form of its schemes not worked out";
    } else if (*check.normalForm == NormalForm::boyceCodd) {
        text += ", every scheme in BCNF";
    } else if (*check.normalForm == NormalForm::third) {
        // The same 3NF verdict is a success for the synthesis but a failure for the BCNF
        // decomposition.
        text += third ? ", every scheme in 3NF" : ", a scheme NOT in BCNF";
    } else {
        text += ", a scheme NOT in 3NF";
    }
    return text;
}

}  // namespace fdpreserve
