// TimeLimit: the --time-limit of the report programs, a deadline for each file.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "util/deadline.h"

namespace fdpreserve {

// How long one file may take, from the moment the program turns to it, and the limit as the
// command line gave it, for the messages.
struct TimeLimit {
    std::chrono::steady_clock::duration length{};
    std::string shown;

    // The deadline of a file begun now.
    Deadline startFile() const { return Deadline(length); }
};

// The limit that TEXT gives: seconds as digits, with a decimal point and a fraction or not ("2",
// "0.5"); nothing when it is not such a number. Zero stops every file at the first reading of the
// clock; past a billion seconds (some thirty years) the limit is a billion seconds.
std::optional<TimeLimit> parseTimeLimit(std::string_view text);

// Why a file is unfinished that reached the limit while `doing` ("explaining the dependencies"):
// "time limit of 2 s reached while DOING".
std::string limitReached(const TimeLimit& limit, std::string_view doing);

// The sentence said of such a file, without the program's name: "problem file 'FILE' unfinished:
// " and the reason.
std::string unfinishedMessage(std::string_view file, std::string_view reason);

}  // namespace fdpreserve
