// WorkBudget: how much work one scheme's account may still take.
#pragma once

#include <cstddef>

namespace fdpreserve::internal {

// Counted in units of about a microsecond: a closure spends what closureCost says of the list it
// runs under. Past the budget the work gives up, and the caller says so; an unlimited budget never
// does.
class WorkBudget {
  public:
    static WorkBudget unlimited() { return WorkBudget(0, true); }
    static WorkBudget of(std::size_t units) { return WorkBudget(units, false); }

    // The units of one closure under `dependencies` dependencies: a closure may look at each.
    static std::size_t closureCost(std::size_t dependencies) { return 1 + dependencies / 256; }
    // The units of `steps` elementary steps (a name looked at, a dependency counted off with a
    // search of its lhs), about eight to a microsecond as measured on closures over thousands of
    // dependencies: for work paid after it is done, by what it took.
    static std::size_t unitsOfSteps(std::size_t steps) { return 1 + steps / 8; }

    // Takes `units`; false, taking nothing, once they are more than what is left.
    bool spend(std::size_t units) {
        if (!unlimited_) {
            if (units > left_) {
                return false;
            }
            left_ -= units;
        }
        spent_ += units;
        return true;
    }

    // What spend() took so far, an unlimited budget included.
    std::size_t spent() const { return spent_; }

  private:
    WorkBudget(std::size_t left, bool unlimited) : left_(left), unlimited_(unlimited) {}

    std::size_t left_;
    bool unlimited_;
    std::size_t spent_ = 0;
};

}  // namespace fdpreserve::internal
