// JSON Lines: the JSON report squeezed onto one line, and the record of a file without one.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace fdpreserve {

// A stream buffer that passes a JSON report on to `out` without its line ends and the indentation
// after them, and with `firstField` (such as "file": "a.txt", ) written right after the opening
// brace. JSON strings escape every line feed, so each one written is layout and none is data. A
// failed write of `out` fails the write that made it.
class JsonLineBuf : public std::streambuf {
  public:
    JsonLineBuf(std::streambuf* out, std::string firstField)
        : out_(out), firstField_(std::move(firstField)) {}

  protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override { return out_->pubsync(); }

  private:
    std::streambuf* out_;
    std::string firstField_;
    bool opened_ = false;        // the opening brace and the first field are out
    bool afterLineEnd_ = false;  // dropping the indentation after a line end
    std::string kept_;
};

// Writes the JSON Lines record of a file that gave no report, and its line end:
// {"file": FILE, "error": {"kind": KIND, "message": MESSAGE}}.
void writeErrorRecord(std::ostream& out, std::string_view file, std::string_view kind,
                      std::string_view message);

// What a file that reached the time limit had worked out: how many warnings it has, and how many
// dependencies it loses once every one was explained.
struct UnfinishedWork {
    std::size_t warnings = 0;
    std::optional<std::size_t> lost;
};

// Writes the JSON Lines record of a file that reached the time limit, and its line end:
// {"file": FILE, "error": {"kind": "time-limit", "message": MESSAGE}, "done": {"warnings": N}},
// "done" ending with "verdict" and "lost" when the dependencies were all explained.
void writeUnfinishedRecord(std::ostream& out, std::string_view file, std::string_view message,
                           const UnfinishedWork& done);

}  // namespace fdpreserve
