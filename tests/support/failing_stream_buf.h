// FailingStreamBuf: an output that takes a few bytes and then fails, like a full disk.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace fdpreserve::testing {

// Unbuffered, so every write of the stream reaches it: takes the first `capacity` bytes into
// text(), then refuses everything and counts the writes it refused.
class FailingStreamBuf : public std::streambuf {
  public:
    explicit FailingStreamBuf(std::size_t capacity) : capacity_(capacity) {}

    const std::string& text() const { return text_; }
    std::size_t refusedWrites() const { return refusedWrites_; }

  protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const char byte = traits_type::to_char_type(ch);
        return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const std::size_t size = static_cast<std::size_t>(count);
        if (text_.size() + size > capacity_) {
            ++refusedWrites_;
            return 0;
        }
        text_.append(bytes, size);
        return count;
    }

  private:
    std::size_t capacity_;
    std::string text_;
    std::size_t refusedWrites_ = 0;
};

}  // namespace fdpreserve::testing
