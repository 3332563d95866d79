// LineStore: lines of text kept back to back, appended and then walked.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "util/growing_array.h"

namespace fdpreserve {

// Lines that hold no line feed, each stored with a line feed after it: millions of short lines
// cost their bytes and one more each, and no allocation per line.
class LineStore {
  public:
    // Appends `line`, which must hold no line feed.
    void append(std::string_view line) {
        bytes_.append(line.data(), line.size());
        bytes_.push_back('\n');
        ++count_;
    }

    std::size_t size() const { return count_; }

    // Calls `take` with every line, first to last.
    template <class Take>
    void forEach(Take take) const {
        const char* at = bytes_.data();
        const char* const end = at + bytes_.size();
        while (at != end) {
            const char* lineEnd =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            take(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
            at = lineEnd + 1;
        }
    }

  private:
    GrowingArray<char> bytes_;
    std::size_t count_ = 0;
};

}  // namespace fdpreserve
