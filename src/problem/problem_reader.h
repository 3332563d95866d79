// ProblemReader: the verdict's reader of the problem file, streamed line by line, with its three
// conditions.
#pragma once

#include <cstddef>
#include <string_view>

#include "util/byte_source.h"
#include "util/growing_array.h"

namespace fdpreserve {

enum class ReaderCondition {
    ready,   // the last attempt ended at a line end (and the start, when the file opened)
    ended,   // the last attempt took at least one byte and then met the end of the input
    failed,  // an attempt delivered nothing (or the file never opened); never changes again
};

// The verdict echoes each line as it reads it and never holds the whole file, so it reads through
// a buffer of its own; the lines are cut by the reading rules (reading/reading_rules.h), as every
// other reading cuts them.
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

    // Whether the last attempt's line ended at a line feed with no carriage return before it:
    // then the byte just after `line` is that line feed, and the line with its end can be
    // written out as one piece, straight from the reader's bytes.
    bool lineFeedFollowsLine() const { return lineFeedFollows_; }

    // For a caller that takes many short lines at once: the bytes read and not yet taken. They
    // may end inside a line, and may be none at all; readLine reads more.
    std::string_view unread() const { return {buffer_.data() + begin_, buffer_.size() - begin_}; }
    // Takes the first `count` bytes of unread(), which the caller has seen to be whole lines, each
    // ended by a line feed with no carriage return before it, as a successful read attempt for
    // each would. The reader must be ready, and stays so.
    void skip(std::size_t count) {
        begin_ += count;
        lineFeedFollows_ = true;
    }

  private:
    bool readMore();  // false when the source has nothing more

    ByteSource* source_;
    ReaderCondition condition_;
    GrowingArray<char> buffer_;  // bytes read, of which [begin_, buffer_.size()) are not yet taken
    std::size_t begin_ = 0;
    bool sourceOver_ = false;
    bool lineFeedFollows_ = false;
};

}  // namespace fdpreserve
