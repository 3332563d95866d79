// FileStreamBuf: an output file as a stream buffer over a file descriptor.
#pragma once

#include <streambuf>
#include <vector>

namespace fdpreserve {

// Buffers output and writes it with write(2) when flushed, so one echoed and flushed line costs
// one system call. The first failed write is remembered (error() gives its errno) and makes the
// stream fail, after which nothing more is written: what was written before stays.
class FileStreamBuf : public std::streambuf {
  public:
    explicit FileStreamBuf(int fd);
    int error() const { return error_; }

    // Writes what is pending and then `bytes`, as flushing after putting them would, but without
    // copying them when nothing is pending: an echoed line goes out in one write(2), straight from
    // where it was read. False after a failed write.
    bool putAndFlush(const char* bytes, std::size_t count);

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool writeAll(const char* bytes, std::size_t count);
    bool writePending();

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

}  // namespace fdpreserve
