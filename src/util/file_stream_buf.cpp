// FileStreamBuf: buffering, and writes that go on after short writes and interruptions.
#include "util/file_stream_buf.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fdpreserve {
namespace {

// The buffer holds 64 KiB; overflow writes it out once it is full, and sync writes it on a flush.
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

}  // namespace

FileStreamBuf::FileStreamBuf(int fd) : fd_(fd), buffer_(kBufferBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Loops because write(2) may take fewer bytes than asked. EINTR retries, and a zero count counts
// as EIO so the loop cannot spin.
bool FileStreamBuf::writeAll(const char* bytes, std::size_t count) {
    while (count != 0 && error_ == 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            error_ = errno;
        } else if (written == 0) {
            error_ = EIO;
        }
    }
    return error_ == 0;
}

// The put area is reset before writing, so a failed write drops the pending bytes rather than
// keeping them for a retry.
bool FileStreamBuf::writePending() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return writeAll(buffer_.data(), pending);
}

FileStreamBuf::int_type FileStreamBuf::overflow(int_type ch) {
    if (!writePending()) {
        return traits_type::eof();
    }
    // eof() only asks for a flush; any other character goes into the now empty buffer.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize FileStreamBuf::xsputn(const char* bytes, std::streamsize count) {
    const std::size_t size = static_cast<std::size_t>(count);
    // With 10 bytes of room left, a 10-byte put is copied, while 11 bytes flush the pending ones
    // and go out directly.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        if (size != 0) {
            std::memcpy(pptr(), bytes, size);
        }
        pbump(static_cast<int>(count));
        return count;
    }
    // Too long for what is left of the buffer: write what is pending, then these bytes directly.
    if (!writePending() || !writeAll(bytes, size)) {
        return 0;
    }
    return count;
}

bool FileStreamBuf::putAndFlush(const char* bytes, std::size_t count) {
    // Pending bytes must go out first to keep the order.
    if (pptr() != pbase()) {
        return xsputn(bytes, static_cast<std::streamsize>(count)) ==
                   static_cast<std::streamsize>(count) &&
               writePending();
    }
    return writeAll(bytes, count);
}

int FileStreamBuf::sync() {
    return writePending() ? 0 : -1;
}

}  // namespace fdpreserve
