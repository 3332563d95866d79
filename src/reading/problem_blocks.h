// ProblemBlocks: the lines of a problem file held in memory, each with what it is to the reading.
#pragma once

#include "reading/reading_rules.h"
#include "reading/source_lines.h"

namespace fdpreserve {

// What a line is to the reading. The file opens with the scheme block, one scheme per line, up to
// the empty line that ends it; the dependency block follows, one dependency per line, up to the
// empty line that ends it; whatever follows is never read.
enum class LineRole { scheme, endOfSchemes, dependency, endOfDependencies, unread };

struct BlockLine : SourceLine {
    LineRole role = LineRole::scheme;
};

// Every line of a file, in order, with its role: the walk that the whole-file reading of a report
// and the diagnostics share, so that both see the blocks where the verdict's reader sees them.
class ProblemBlocks {
  public:
    explicit ProblemBlocks(std::string_view file) : lines_(file) {}

    // The next line; false, leaving `line` as it was, after the last one.
    bool next(BlockLine& line) {
        if (!lines_.next(line)) {
            return false;
        }
        line.role = roleOf(line.text);
        return true;
    }

  private:
    LineRole roleOf(std::string_view text) {
        switch (block_) {
            case Block::schemes:
                if (!endsBlock(text)) {
                    return LineRole::scheme;
                }
                block_ = Block::dependencies;
                return LineRole::endOfSchemes;
            case Block::dependencies:
                if (!endsBlock(text)) {
                    return LineRole::dependency;
                }
                block_ = Block::after;
                return LineRole::endOfDependencies;
            case Block::after:
                break;
        }
        return LineRole::unread;
    }

    enum class Block { schemes, dependencies, after };

    SourceLines lines_;
    Block block_ = Block::schemes;
};

}  // namespace fdpreserve
