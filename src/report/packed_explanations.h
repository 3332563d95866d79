// PackedExplanations: explanations kept as bytes, so that a report's first pass keeps many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reasoning/dependency_list.h"
#include "reasoning/explanation.h"

namespace fdpreserve {

// Explanations appended one after another and read back by their place, each exactly as it was.
// Every number is written in as few bytes as it needs (seven bits a byte), and a list of ids as
// the steps between them, so an id of a few hundred names costs a byte or two, not four, and a
// list costs nothing beside its ids. `reached` is not stored: it is always lhs with the adds of
// every step, in name order, and is made again from the dependency. On many-deps (bench/, S =
// 26.8: 134,000 explanations of about 130 names each) they take about a fifth of the vectors'
// memory, so a report keeps them all within its budget instead of explaining most again.
class PackedExplanations {
  public:
    std::size_t size() const { return starts_.size(); }
    // The bytes the explanations take, counting what each one's place costs.
    std::size_t bytes() const { return bytes_.size() + starts_.size() * sizeof(std::size_t); }

    void append(const DependencyExplanation& explanation);
    void removeLast();
    // Gives back what the arrays hold beyond their contents.
    void shrinkToFit();
    // The explanation at `index` into `into`; `dependency` is the one explained.
    void read(std::size_t index, const FunctionalDependency& dependency,
              DependencyExplanation& into) const;

  private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> starts_;  // where each explanation begins in bytes_
};

}  // namespace fdpreserve
