// WorkBudget: how much work one scheme's account may still take.
#pragma once

#include <cstddef>

namespace fdpreserve::internal {

// Counted in closures: each closure under the whole list, under a projected cover or a key test
// spends one unit. Past the budget the work gives up, and the caller says so; an unlimited budget
// never does.
class WorkBudget {
  public:
    static WorkBudget unlimited() { return WorkBudget(0, true); }
    static WorkBudget of(std::size_t units) { return WorkBudget(units, false); }

    // Takes one unit; false once the budget is spent.
    bool spend() {
        if (unlimited_) {
            return true;
        }
        if (left_ == 0) {
            return false;
        }
        --left_;
        return true;
    }

  private:
    WorkBudget(std::size_t left, bool unlimited) : left_(left), unlimited_(unlimited) {}

    std::size_t left_;
    bool unlimited_;
};

}  // namespace fdpreserve::internal
