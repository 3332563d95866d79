// OpenFile: a file descriptor that closes itself, and what the programs ask of an open file.
#pragma once

namespace fdpreserve {

// Owns a file descriptor (or none, when negative); closing is explicit where its outcome matters.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OpenFile& operator=(OpenFile&& other) noexcept;
    ~OpenFile();

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes the file; returns the errno of a failed close, 0 on success.
    int close();

  private:
    int fd_;
};

// True when both descriptors reach one regular file (the same path, or a symbolic or hard link).
bool sameRegularFile(int a, int b);

bool isRegularFile(int fd);

}  // namespace fdpreserve
