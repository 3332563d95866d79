// NameHints: which names the schemes hold, and what a name that none holds probably meant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/folded_names.h"
#include "problem/problem.h"

namespace fdpreserve {

// Each byte of `name` as a name of its own, joined by commas: A,B,C for ABC.
std::string spelledOut(std::string_view name);

class NameHints {
  public:
    // `problem` must outlive the hints.
    explicit NameHints(const Problem& problem);

    bool anyScheme() const { return anyScheme_; }
    // Whether some scheme holds `name`, byte for byte.
    bool heldByScheme(std::string_view name) const;
    // Whether `name` is a name of the problem, in a scheme or a dependency.
    bool isName(std::string_view name);

    // What `name`, which no scheme holds, was probably meant to be: a held name that differs from
    // it only in the case of ASCII letters or in blanks around it ("a" for A), or else held names
    // that it is the concatenation of ("BC" for B and C). The names, joined by commas; empty when
    // there is no such reading.
    std::string probableMeaning(std::string_view name);

    // Whether the problem reads as textbook shorthand, where each capital letter is a name and
    // ABC stands for A,B,C: every scheme name is capital letters, some more than one, and the
    // dependencies name, as names that no scheme holds, capital letters that the scheme names
    // spell; among them a single letter, or else no scheme name repeats a letter (so that words
    // such as STREET never read as shorthand).
    bool shorthand() const { return shorthand_; }
    // Whether `name` is one that shorthand runs together: two or more capital letters.
    bool shorthandName(std::string_view name) const;

  private:
    bool readsAsShorthand() const;
    std::string concatenation(std::string_view name, std::string_view folded);
    // Every name that some scheme holds, in name order: the problem gives ids only to the names
    // that dependencies hold. Made on first use: most files need it never.
    const AttributeNames& schemeNames();

    const Problem& problem_;
    std::vector<bool> held_;  // by id: whether some scheme holds the name
    bool anyScheme_ = false;
    bool shorthand_ = false;
    std::optional<AttributeNames> schemeNames_;
    std::optional<FoldedNames> folded_;  // made on first use: most files need it never
};

}  // namespace fdpreserve
