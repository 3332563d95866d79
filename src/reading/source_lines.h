// SourceLines: the lines of a problem file's bytes held in memory, cut by the reading rules.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "reading/reading_rules.h"

namespace fdpreserve {

// One line: its number (from 1) and its bytes, without the line feed and without a carriage
// return directly before it.
struct SourceLine {
    std::size_t number = 0;
    std::string_view text;
};

// A line ends at each line feed; the bytes after the last line feed are one more line when there
// are any. So a file of no bytes has no line, and "A\n" has one.
class SourceLines {
  public:
    explicit SourceLines(std::string_view file) : rest_(file) {}

    // The next line; false, leaving `line` as it was, after the last one.
    bool next(SourceLine& line) {
        if (rest_.empty()) {
            return false;
        }
        const void* found = std::memchr(rest_.data(), kLineFeed, rest_.size());
        std::size_t length = rest_.size();
        std::size_t taken = length;
        if (found != nullptr) {
            const auto toLineFeed =
                static_cast<std::size_t>(static_cast<const char*>(found) - rest_.data());
            length = lineLength(rest_.data(), toLineFeed);
            taken = toLineFeed + 1;
        }
        line.number = ++number_;
        line.text = rest_.substr(0, length);
        rest_.remove_prefix(taken);
        return true;
    }

  private:
    std::string_view rest_;
    std::size_t number_ = 0;
};

}  // namespace fdpreserve
