// The reading-phase model: a reader with three conditions and one current line.
#include "reference/reading_model.h"

#include <cstddef>
#include <utility>

namespace fdpreserve {
namespace {

enum class Condition { ready, ended, failed };

class ModelReader {
  public:
    explicit ModelReader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return condition_ == Condition::failed; }

    // After an attempt that met the end of the input, the next one fails and leaves the line as
    // it was; an attempt that finds no byte at all fails with an empty line.
    void readAttempt(std::string& line) {
        if (condition_ != Condition::ready) {
            condition_ = Condition::failed;
            return;
        }
        line.clear();
        while (next_ < bytes_.size()) {
            const char byte = bytes_[next_++];
            if (byte == '\n') {
                // Only the one CR directly before the line feed is part of the line end.
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return;
            }
            line += byte;
        }
        condition_ = line.empty() ? Condition::failed : Condition::ended;
    }

  private:
    std::string_view bytes_;
    std::size_t next_ = 0;
    Condition condition_ = Condition::ready;
};

void readAndEcho(ModelReader& reader, std::string& line, std::string& transcript) {
    reader.readAttempt(line);
    transcript += line;
    transcript += '\n';
}

bool blockGoesOn(const ModelReader& reader, const std::string& line) {
    return !reader.failed() && !line.empty();
}

}  // namespace

NameSet modelParseAttributeList(std::string_view text) {
    NameSet names;
    for (;;) {
        const std::size_t comma = text.find(',');
        names.insert(std::string(text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return names;
        }
        text.remove_prefix(comma + 1);
    }
}

ModelReading modelReadProblem(std::string_view bytes) {
    ModelReading reading;
    ModelReader reader(bytes);
    std::string line;

    readAndEcho(reader, line, reading.transcript);
    while (blockGoesOn(reader, line)) {
        reading.problem.schemes.push_back(modelParseAttributeList(line));
        readAndEcho(reader, line, reading.transcript);
    }

    readAndEcho(reader, line, reading.transcript);
    while (blockGoesOn(reader, line)) {
        const std::size_t arrow = line.find("->");
        NameDependency dependency;
        dependency.lhs = modelParseAttributeList(line.substr(0, arrow));
        // Taken literally on purpose: without an arrow, npos + 2 wraps to 1, so the right text is
        // the line less its first byte.
        line.erase(0, arrow + 2);
        dependency.rhs = modelParseAttributeList(line);
        reading.problem.dependencies.push_back(std::move(dependency));
        readAndEcho(reader, line, reading.transcript);
    }
    return reading;
}

}  // namespace fdpreserve
