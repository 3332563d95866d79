// checkLosslessJoin: the chase's answer held to a plain dense chase, its certificate checked on its
// own terms, and on tiny problems the answer held to the definition of a lossless join.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fdpreserve {

// The dense chase and the certificate checks cost rows x names cells per pass; the definition
// enumerates relations, so it runs only up to kDefinitionNames names and kDefinitionSchemes.
struct LosslessLimits {
    std::size_t denseCells = std::size_t{1} << 16;
};
constexpr std::size_t kDefinitionNames = 4;
constexpr std::size_t kDefinitionSchemes = 3;

struct LosslessReport {
    std::string disagreement;  // empty when all agree
    bool lossless = false;
    bool definitionChecked = false;
};

// Reads `problemText` with an id for every name and decides its lossless join with
// decideLosslessJoin. Checks: the answer of fdpreserve-explain's own reading (ids only for the
// names that dependencies hold), as its JSON report writes it, against this one; the answer and the
// uncovered names against a plain chase over a dense tableau (pass after pass, every pair of rows);
// a lossless answer's steps replayed from the starting tableau (each finds its rows agreeing on the
// lhs and its names' symbols apart, each effect as said) reaching a row of a; a lossy answer's
// tableau holding a in every row's scheme, no row of all a, every shared symbol in two rows or more
// of one name, and satisfying every dependency; and, up to the definition's sizes, the answer
// against the definition.
LosslessReport checkLosslessJoin(std::string_view problemText, const LosslessLimits& limits = {});

// A problem of `schemes` schemes over up to `names` names (A, B, ...), each scheme and each side of
// `dependencies` dependencies a random non-empty subset; dependency names may lie in no scheme.
std::string randomChaseProblemText(std::uint64_t seed, std::size_t names, std::size_t schemes,
                                   std::size_t dependencies);

}  // namespace fdpreserve
