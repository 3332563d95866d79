// LosslessAccount: the lossless-join answer of a whole problem as every writer tells it: the
// chase's steps with what each did, the final tableau row by row with every name of the schemes,
// and whether the textbook's two-scheme reason applies and what it says.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "problem/problem.h"
#include "problem/scheme_names.h"
#include "reasoning/lossless_join.h"
#include "util/deadline.h"

namespace fdpreserve {

// What one chase step did, grouped: the first row gets a for `firstGetsA`, the second for
// `secondGetsA`, and the rows' symbols for `joined` become one (ids ascending; any may be empty).
struct ChaseStepEffects {
    std::vector<AttributeId> firstGetsA;
    std::vector<AttributeId> secondGetsA;
    std::vector<AttributeId> joined;
};

ChaseStepEffects effectsOf(const ChaseStep& step);

// A row of the final tableau of a lossy join: the names it holds a for (its scheme's names, those
// without an id included, and the a it gained), and the names whose symbol it shares with another
// row, with that symbol's number; both in name order.
struct TableauRowAccount {
    std::vector<std::string_view> a;
    std::vector<std::pair<std::string_view, std::size_t>> shared;
};

// Which rest the common names of two schemes determine; a rest with a name that no dependency
// holds is never determined, since nothing derives such a name.
enum class TwoSchemeAnswer { firstRest, secondRest, neither };

// The textbook's reason for two schemes R1 and R2 (lines 1 and 2): their common names, R1 - R2
// and R2 - R1, every name included, and which rest the common names determine: the join is
// lossless exactly when they determine one.
struct TwoSchemeAccount {
    std::vector<std::string_view> common;
    std::vector<std::string_view> firstRest;
    std::vector<std::string_view> secondRest;
    TwoSchemeAnswer answer = TwoSchemeAnswer::neither;
};

class LosslessAccount {
  public:
    // Decides the join of `problem`, which must outlive the account, under `deadline` when given.
    explicit LosslessAccount(const Problem& problem, Deadline* deadline = nullptr);

    bool lossless() const { return answer_.lossless; }
    // The chase's own certificate: `uncovered`, the `row` of a when lossless, the cells changed.
    const LosslessJoin& answer() const { return answer_; }
    // Told only for a decomposition of exactly two schemes that together hold every name: with a
    // name in neither, no row gets a for it whatever the dependencies, so the reason would mislead.
    const std::optional<TwoSchemeAccount>& twoSchemes() const { return twoSchemes_; }

    // Calls visit(row, account) for every row of the final tableau of a lossy join, in file
    // order, until a call returns false; made one at a time, so that a tableau of millions of rows
    // is never held.
    template <class Visit>
    void forEachRow(Visit visit) const {
        if (answer_.lossless) {
            return;
        }
        OtherNames otherNames(problem_);
        TableauRowAccount row;
        std::vector<AttributeId> a;
        std::size_t change = 0;
        std::size_t index = 0;
        for (AttributeSetView scheme : problem_.decomposition) {
            readRow(index, scheme, change, otherNames, a, row);
            if (!visit(index, static_cast<const TableauRowAccount&>(row))) {
                return;
            }
            ++index;
        }
    }

    // Whether a row is said best by the names it holds a for ("all but" them) rather than by
    // those it lacks: when it holds at most half of the `nameCount` names of the problem.
    static bool saidByWhatItHolds(const TableauRowAccount& row, std::size_t nameCount) {
        return row.a.size() * 2 <= nameCount;
    }

  private:
    // Row `index` of scheme `scheme` into `row`, from the changes from `change` on, which it
    // moves past the row's; `a` is its working space.
    void readRow(std::size_t index, AttributeSetView scheme, std::size_t& change,
                 OtherNames& otherNames, std::vector<AttributeId>& a, TableauRowAccount& row) const;

    const Problem& problem_;
    LosslessJoin answer_;
    std::optional<TwoSchemeAccount> twoSchemes_;
};

}  // namespace fdpreserve
