// LineIndex: any line of a block of text, found without a table entry per line.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "reading/reading_rules.h"

namespace fdpreserve {

// The lines of a block of text that someone else holds, cut as SourceLines cuts them (a line feed
// ends a line, a carriage return directly before it belongs to the line end, the bytes after the
// last line feed are one more line). Only every 64th line's start is kept, so millions of lines
// cost a few bytes per line in total, and line(i) walks at most 63 line feeds.
class LineIndex {
  public:
    // Appends the line that starts at byte `start` of the text; lines are appended in order.
    void append(std::size_t start) {
        if (count_ % kStride == 0) {
            starts_.push_back(start);
        }
        ++count_;
    }
    // The text that the appended lines stand in; it must outlive the index.
    void setText(std::string_view text) { text_ = text; }

    std::size_t size() const { return count_; }

    // Line `index`, below size(), without its line end. Reports walk the lines in order, so the
    // line after the one asked last is found from it, without a walk from a kept start.
    std::string_view line(std::size_t index) const {
        std::size_t start = 0;
        if (index == last_ + 1 && lastEnd_ < text_.size()) {
            start = lastEnd_ + 1;
        } else {
            start = starts_[index / kStride];
            for (std::size_t skipped = index % kStride; skipped != 0; --skipped) {
                start = endOf(start) + 1;
            }
        }
        const std::size_t end = endOf(start);
        last_ = index;
        lastEnd_ = end;
        const std::size_t length =
            end == text_.size() ? end - start : lineLength(text_.data() + start, end - start);
        return text_.substr(start, length);
    }

  private:
    static constexpr std::size_t kStride = 64;

    // Where the line that starts at `start` ends: its line feed, or the end of the text.
    std::size_t endOf(std::size_t start) const {
        const void* found = std::memchr(text_.data() + start, kLineFeed, text_.size() - start);
        return found == nullptr
                   ? text_.size()
                   : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }

    std::string_view text_;
    std::vector<std::size_t> starts_;
    std::size_t count_ = 0;
    // The line asked last and where it ends; a cache, so changed by the const look-up.
    mutable std::size_t last_ = static_cast<std::size_t>(-1) - 1;
    mutable std::size_t lastEnd_ = 0;
};

}  // namespace fdpreserve
