// OpenFile: a file descriptor that closes itself, opening a path as the programs do, and what the
// programs ask of an open file.
#pragma once

namespace fdpreserve {

// Owns a file descriptor, borrows one of the process's standard streams, or holds the reason there
// is none. Closing is explicit where its outcome matters.
class OpenFile {
  public:
    // No file, and no failure either.
    OpenFile() = default;
    // Owns `fd`, which it closes.
    explicit OpenFile(int fd) : fd_(fd) {}
    // A descriptor the process had before the run and keeps after it: never closed here.
    static OpenFile borrowed(int fd);
    // No file, because opening failed with the errno `error`.
    static OpenFile failed(int error);

    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    ~OpenFile();

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    bool isBorrowed() const { return borrowed_; }
    // The errno of the failed open; 0 when the file is open.
    int openError() const { return openError_; }
    // Closes an owned file and returns the errno of a failed close, 0 on success. A borrowed one
    // stays open for the process and gives 0: a failed write to it is reported by the write.
    int close();

  private:
    void release();

    int fd_ = -1;
    bool borrowed_ = false;
    int openError_ = 0;
};

// Opens `path` for a run with the open(2) `flags` (a created file gets rw-rw-rw- less the umask).
// An exact spelling of a standard stream (standardStreamNamedBy) is that stream as it stands,
// borrowed: not reopened, so not emptied, its offset and append mode kept; a closed one fails with
// EBADF. Any other path is opened, on a descriptor above 2 even when a standard stream is closed,
// so that the file is never taken for that stream later.
OpenFile openNamedFile(const char* path, int flags);

bool isRegularFile(int fd);

}  // namespace fdpreserve
