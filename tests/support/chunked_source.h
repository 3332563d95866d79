// ChunkedSource: bytes handed out a few at a time, as a slow pipe would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "util/byte_source.h"

namespace fdpreserve::testing {

// Hands out at most `chunk` bytes per read, so lines and CR LF pairs straddle buffer refills.
class ChunkedSource : public ByteSource {
  public:
    ChunkedSource(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
    std::size_t readSome(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min({capacity, chunk_, bytes_.size() - at_});
        bytes_.copy(buffer, count, at_);
        at_ += count;
        return count;
    }

  private:
    std::string bytes_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

}  // namespace fdpreserve::testing
