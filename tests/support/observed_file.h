// ObservedFile: a temporary file read back by path, as another process would.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/read_available.h"

namespace fdpreserve::testing {

// A fresh empty file under $TMPDIR (or /tmp), removed with the object. contents() opens it anew
// and reads it whole: the bytes that reached the file, and none that a stream buffer still keeps.
class ObservedFile {
  public:
    ObservedFile() {
        const char* const directory = std::getenv("TMPDIR");
        path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                "/fdpreserve-test-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) {
            throw std::runtime_error("no temporary file for the test");
        }
        ::close(fd);
    }
    ObservedFile(const ObservedFile&) = delete;
    ObservedFile& operator=(const ObservedFile&) = delete;
    ~ObservedFile() { ::unlink(path_.c_str()); }

    const std::string& path() const { return path_; }

    std::string contents() const {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) {
            throw std::runtime_error("the temporary file went away");
        }
        std::string text;
        readAvailable(fd, text);
        ::close(fd);
        return text;
    }

  private:
    std::string path_;
};

}  // namespace fdpreserve::testing
