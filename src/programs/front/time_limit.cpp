// parseTimeLimit: seconds in decimal digits, exact to the nanosecond.
#include "programs/front/time_limit.h"

#include <cstdint>

#include "util/message.h"

namespace fdpreserve {

std::optional<TimeLimit> parseTimeLimit(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        for (char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    };
    // This rejects "", ".5", "2." and any sign or exponent; an empty fraction passes only when the
    // text has no decimal point.
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    constexpr std::int64_t kMostSeconds = 1'000'000'000;
    std::int64_t seconds = 0;
    for (char c : whole) {
        seconds = seconds * 10 + (c - '0');
        // Clamping inside the loop keeps a long digit string from overflowing: "12345678901"
        // reaches 1234567890 after ten digits and becomes a billion.
        if (seconds >= kMostSeconds) {
            seconds = kMostSeconds;
            break;
        }
    }
    std::int64_t nanoseconds = 0;
    std::int64_t scale = 100'000'000;
    // Fraction digits are weighted 10^8, 10^7 and so on, so "0.25" gives 250,000,000 ns. From the
    // tenth digit on, the scale is 0 and the digits add nothing.
    for (char c : fraction) {
        nanoseconds += (c - '0') * scale;
        scale /= 10;
    }
    // A clamped limit drops its fraction, so it stays at exactly a billion seconds.
    if (seconds == kMostSeconds) {
        nanoseconds = 0;
    }
    TimeLimit limit;
    limit.length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
    // The text is kept as typed, so "0.50" appears as "0.50" in messages.
    limit.shown = std::string(text);
    return limit;
}

std::string limitReached(const TimeLimit& limit, std::string_view doing) {
    return std::string("time limit of ")
        .append(limit.shown)
        .append(" s reached while ")
        .append(doing);
}

std::string unfinishedMessage(std::string_view file, std::string_view reason) {
    return std::string("problem file '")
        .append(printable(file))
        .append("' unfinished: ")
        .append(reason);
}

}  // namespace fdpreserve
