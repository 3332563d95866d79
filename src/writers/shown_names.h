// How the text report shows names and sets of names.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set_list.h"
#include "reasoning/dependency_list.h"
#include "util/display_width.h"

namespace fdpreserve {

// A name as the report shows it: by printable(), but the empty name, which would vanish between
// commas, braces or an arrow, as "". The name made of two quotes, which would then read as the
// empty one, is escaped as \x22\x22.
std::string shownName(std::string_view name);

// A set of more names than kWholeSet is shown by its first kShownFirst names, "...", its last
// name and how many it has, so that a report that says a wide set for every dependency stays
// proportional to its file. The documents cut their sets alike.
inline constexpr std::size_t kWholeSet = 100;
inline constexpr std::size_t kShownFirst = 8;

// Names joined by commas, in the order given; and the same in braces, where a set of more than
// 100 names is shown as its first eight, "...", its last one and its size:
// {A1,A2,A3,A4,A5,A6,A7,A8,...,A400} (400 names).
std::string shownList(const AttributeNames& names, AttributeSetView ids);
std::string shownSet(const AttributeNames& names, AttributeSetView ids);
std::string shownList(std::span<const std::string_view> names);
std::string shownSet(std::span<const std::string_view> names);

// A scheme of the problem as the text report names it after "the scheme ": its names and its line,
// "A,B,C (line 1)", or for a scheme of more than 100 names only its line and size, "of line 1
// (20001 names)", since a report names a scheme once per dependency that it serves.
std::string shownScheme(std::span<const std::string_view> names, std::size_t line);

// A dependency as the report writes it, its names in name order and each once: A,B->C.
std::string shownDependency(const AttributeNames& names, const FunctionalDependency& dependency);

}  // namespace fdpreserve
