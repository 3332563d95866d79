// LineStore: lines of text kept back to back, appended and then read as one text.
#pragma once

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
    }
    // Appends the lines of `lines`, each ended by a line feed.
    void appendLines(std::string_view lines) { bytes_.append(lines.data(), lines.size()); }

    // Every line, each with its line feed after it.
    std::string_view text() const { return {bytes_.data(), bytes_.size()}; }

  private:
    GrowingArray<char> bytes_;
};

}  // namespace fdpreserve
