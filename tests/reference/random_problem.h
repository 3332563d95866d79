// randomProblemText: seeded random problem files, small enough for the textbook definition.
#pragma once

#include <cstdint>
#include <string>

namespace fdpreserve {

// How many distinct names a problem holds in all, which decides the set representation the
// verdict uses: one to four machine words, or the general AttributeSet past 256 names.
enum class NameCount { upTo64, upTo128, upTo256, over256 };

// A problem of up to four schemes of up to about twelve names and a handful of dependencies over
// a few names, odd ones among them (the empty name, blanks, bytes of 128 and more, NUL, CR, an
// arrow inside a name), written with mixed line ends, repeated and reordered names. For the wider
// name counts one trivial dependency (its rhs inside its lhs) brings in unrelated names that sort
// in between the others. The same seed always gives the same text.
std::string randomProblemText(std::uint64_t seed, NameCount nameCount);

// Lines of random bytes from the alphabet of the problem syntax (commas, arrows, CR, LF, blanks,
// NUL, byte 26, bytes of 128 and more), for the reading phase more than for the reasoning.
std::string randomLinesText(std::uint64_t seed);

}  // namespace fdpreserve
