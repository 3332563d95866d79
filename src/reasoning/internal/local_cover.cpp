// LocalDependency: the closure over one word, and name order.
#include "reasoning/internal/local_cover.h"

namespace fdpreserve::internal {

LocalSet localClosure(LocalSet start, const std::vector<LocalDependency>& cover) {
    LocalSet closure = start;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const LocalDependency& dependency : cover) {
            if ((dependency.lhs & ~closure) == 0 && (closure & localBit(dependency.rhs)) == 0) {
                closure |= localBit(dependency.rhs);
                grew = true;
            }
        }
    }
    return closure;
}

bool setComesBefore(LocalSet a, LocalSet b) {
    // Walk both sets from their lowest bit: the first place where they differ decides, and a set
    // that runs out first comes first.
    while (a != 0 && b != 0) {
        const LocalSet lowA = a & (~a + 1);
        const LocalSet lowB = b & (~b + 1);
        if (lowA != lowB) {
            return lowA < lowB;
        }
        a &= ~lowA;
        b &= ~lowB;
    }
    return a == 0 && b != 0;
}

bool comesBefore(const LocalDependency& a, const LocalDependency& b) {
    if (a.lhs != b.lhs) {
        return setComesBefore(a.lhs, b.lhs);
    }
    return a.rhs < b.rhs;
}

}  // namespace fdpreserve::internal
