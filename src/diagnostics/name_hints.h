// NameHints: which names the schemes hold, and what a name that none holds probably meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/folded_names.h"
#include "problem/problem.h"

namespace fdpreserve {

// Each byte of `name` as a name of its own, joined by commas: A,B,C for ABC.
std::string spelledOut(std::string_view name);

// The problem gives ids only to the names that dependencies hold, and most hints look for a name
// that some scheme holds. So the hints are asked twice. First they record what is asked and
// answer nothing (recording()); resolve() then reads every scheme name once and keeps the answers
// to those questions only, and the same questions asked again get them. A file of millions of
// scheme names with one mistyped name then costs a table of that name's pieces, not a dictionary
// of millions; only when the questions would outgrow a dictionary of every scheme name is that
// made instead.
class NameHints {
  public:
    // `problem` must outlive the hints.
    explicit NameHints(const Problem& problem);

    // Whether the hints still record questions; after resolve() they answer them.
    bool recording() const { return recording_; }
    // Whether anything was asked that needs the schemes' names.
    bool askedAny() const { return !askedNames_.empty() || !askedBare_.empty(); }
    // Reads the scheme names once and answers what was asked.
    void resolve();

    bool anyScheme() const { return anyScheme_; }
    // Whether some scheme holds `name`, byte for byte; asked only of names that dependencies hold.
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
    // such as STREET never read as shorthand). The same in small letters: abc with a->b.
    bool shorthand() const { return shorthand_; }
    // Whether `name` is one that shorthand runs together: two or more letters of its case.
    bool shorthandName(std::string_view name) const;

  private:
    // Whether the problem reads as shorthand in the letters from `first` ('A' or 'a') on.
    bool readsAsShorthand(char first) const;
    std::string concatenation(std::string_view name, std::string_view folded);
    // Whether some scheme holds `name`, byte for byte.
    bool schemeHolds(std::string_view name) const;
    // The first scheme name, in name order, that folds to `folded`.
    std::optional<std::string_view> schemeNameFolding(std::string_view folded) const;
    void resolveWithDictionary();

    const Problem& problem_;
    std::vector<bool> held_;  // by id: whether some scheme holds the name
    bool anyScheme_ = false;
    bool shorthand_ = false;
    char shorthandFirst_ = 'A';
    bool recording_ = true;
    std::vector<std::string> askedNames_;  // asked their probable meaning
    std::vector<std::string> askedBare_;   // asked whether they are names
    std::vector<std::string> lowered_;     // the names asked about, in lower case
    // The texts asked about, sorted, so that a look-up is a binary search, and their answers:
    // whether a scheme holds the text; the first scheme name in name order that folds to it.
    struct Questions {
        std::vector<std::string_view> texts;
        std::vector<std::uint8_t> answered;
        std::vector<std::string_view> names;

        // The index of `text`, or texts.size() when it was not asked.
        std::size_t find(std::string_view text) const;
    };
    Questions exact_;
    Questions folded_;
    // Or, when the questions are many, every scheme name.
    std::optional<AttributeNames> schemeNames_;
    std::optional<FoldedNames> foldedNames_;
};

}  // namespace fdpreserve
