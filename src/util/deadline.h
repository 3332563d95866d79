// Deadline: a time limit that long work reads at coarse points and leaves by an exception.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>

namespace fdpreserve {

// Thrown by Deadline::spend once the time is up. Only the programs catch it, as they catch
// std::bad_alloc: the work unwinds whole, and the file's report is never begun.
class DeadlineReached : public std::exception {
  public:
    const char* what() const noexcept override { return "deadline reached"; }
};

// A point in time after which the work that counts against it stops. The work counts units of
// about a microsecond, as its work budgets do, and the clock is read once in every
// kUnitsBetweenReadings units: so a limit of zero stops exactly the work that reaches its first
// reading, and a small problem, which never does, is worked out whatever the limit.
class Deadline {
  public:
    static constexpr std::size_t kUnitsBetweenReadings = 1000;

    // `limit` from now, on the steady clock.
    explicit Deadline(std::chrono::steady_clock::duration limit);

    // Counts `units` of work; throws DeadlineReached when a reading of the clock is due and the
    // time is up.
    void spend(std::size_t units) {
        counted_ += units;
        if (counted_ >= kUnitsBetweenReadings) {
            counted_ = 0;
            throwWhenPast();
        }
    }

  private:
    void throwWhenPast() const;

    std::chrono::steady_clock::time_point at_;
    std::size_t counted_ = 0;
};

// Counts `units` against `deadline` when there is one.
inline void spendTime(Deadline* deadline, std::size_t units) {
    if (deadline != nullptr) {
        deadline->spend(units);
    }
}

}  // namespace fdpreserve
