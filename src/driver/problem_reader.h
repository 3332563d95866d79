// ProblemReader: the one reader of the problem file, line by line, with its three conditions.
#pragma once

#include <cstddef>
#include <string_view>

#include "attributes/growing_array.h"

namespace fdpreserve {

// Where the reader's bytes come from: a file for the run, a string for tests and fuzzing.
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

enum class ReaderCondition {
    ready,   // the last attempt ended at a line end (and the start, when the file opened)
    ended,   // the last attempt took at least one byte and then met the end of the input
    failed,  // an attempt delivered nothing (or the file never opened); never changes again
};

class ProblemReader {
  public:
    // A reader over `source`, ready; with no source (the file did not open) it starts failed.
    explicit ProblemReader(ByteSource* source);

    ReaderCondition condition() const { return condition_; }

    // One read attempt. From ready it fills `line` with the bytes before the next line feed (a
    // carriage return directly before the line feed belongs to the line end), or with what is left
    // at the end of the input; no byte left makes it failed with an empty line. From ended or
    // failed it becomes failed and leaves `line` as it was. The bytes `line` looks at belong to the
    // reader and stay valid until the next attempt.
    void readLine(std::string_view& line);

  private:
    bool readMore();  // false when the source has nothing more

    ByteSource* source_;
    ReaderCondition condition_;
    GrowingArray<char> buffer_;  // bytes read, of which [begin_, buffer_.size()) are not yet taken
    std::size_t begin_ = 0;
    bool sourceOver_ = false;
};

}  // namespace fdpreserve
