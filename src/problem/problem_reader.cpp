// ProblemReader: lines cut out of a large buffer with memchr by the reading rules, never copied.
#include "problem/problem_reader.h"

#include <algorithm>
#include <cstring>

#include "reading/reading_rules.h"

namespace fdpreserve {
namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 20;

}  // namespace

ProblemReader::ProblemReader(ByteSource* source)
    : source_(source),
      condition_(source != nullptr ? ReaderCondition::ready : ReaderCondition::failed) {}

void ProblemReader::readLine(std::string_view& line) {
    lineFeedFollows_ = false;
    if (condition_ != ReaderCondition::ready) {
        condition_ = ReaderCondition::failed;
        return;
    }
    std::size_t searched = 0;  // bytes after begin_ known to hold no line feed
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t available = buffer_.size() - begin_;
        const void* found = available == searched
                                ? nullptr
                                : std::memchr(start + searched, kLineFeed, available - searched);
        if (found != nullptr) {
            const auto toLineFeed =
                static_cast<std::size_t>(static_cast<const char*>(found) - start);
            begin_ += toLineFeed + 1;
            line = {start, lineLength(start, toLineFeed)};
            lineFeedFollows_ = line.size() == toLineFeed;
            return;
        }
        searched = available;
        if (!readMore()) {
            break;
        }
    }
    const std::size_t available = buffer_.size() - begin_;
    if (available != 0) {
        line = {buffer_.data() + begin_, available};
        begin_ = buffer_.size();
        condition_ = ReaderCondition::ended;
    } else {
        line = {};
        condition_ = ReaderCondition::failed;
    }
}

bool ProblemReader::readMore() {
    if (sourceOver_) {
        return false;
    }
    // Keep only the part of a line not yet taken, at the front, and make room after it.
    const std::size_t kept = buffer_.size() - begin_;
    if (begin_ != 0) {
        if (kept != 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
        }
        buffer_.resizeUninitialized(kept);
        begin_ = 0;
    }
    buffer_.reserve(std::max(kept + kReadBytes, buffer_.capacity()));
    const std::size_t count = source_->readSome(buffer_.data() + kept, buffer_.capacity() - kept);
    if (count == 0) {
        sourceOver_ = true;
        return false;
    }
    // The bytes are already in place; resize only moves the end over them.
    buffer_.resizeUninitialized(kept + count);
    return true;
}

}  // namespace fdpreserve
