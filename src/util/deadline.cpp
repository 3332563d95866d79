// Deadline: the clock read when a reading is due.
#include "util/deadline.h"

namespace fdpreserve {

Deadline::Deadline(std::chrono::steady_clock::duration limit)
    : at_(std::chrono::steady_clock::now() + limit) {}

void Deadline::throwWhenPast() const {
    if (std::chrono::steady_clock::now() >= at_) {
        throw DeadlineReached();
    }
}

}  // namespace fdpreserve
