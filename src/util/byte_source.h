// ByteSource: where a reader's bytes come from, and MemoryByteSource, the bytes of a string.
#pragma once

#include <cstddef>
#include <string_view>

namespace fdpreserve {

// A file for the programs, a string for tests, fuzzing and the browser.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Copies up to `capacity` bytes into `buffer` and returns how many. 0 means the input is over,
    // at its end or through an error, which the source keeps for its owner to report.
    virtual std::size_t readSome(char* buffer, std::size_t capacity) = 0;
};

class MemoryByteSource : public ByteSource {
  public:
    explicit MemoryByteSource(std::string_view bytes) : rest_(bytes) {}
    std::size_t readSome(char* buffer, std::size_t capacity) override;

  private:
    std::string_view rest_;
};

}  // namespace fdpreserve
