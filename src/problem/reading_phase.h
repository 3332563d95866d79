// The reading phase: the problem file's two blocks read into the lists, every attempt echoed.
#pragma once

#include <ostream>
#include <string_view>

#include "attributes/attribute_names.h"
#include "problem/problem_reader.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"
#include "util/line_store.h"

namespace fdpreserve {

// Every read attempt is echoed to `result`: the current line, a line end, and a flush, whatever
// the attempt's outcome (a failed attempt echoes what the line still holds). A stream without a
// buffer echoes nothing.

// The scheme block: every line up to an empty line or a failed attempt becomes one scheme. The
// line that ends the block is echoed but not parsed.
void readDecomposition(ProblemReader& reader, std::ostream& result, std::string_view& line,
                       AttributeNames& names, Decomposition& decomposition);

// The scheme block as readDecomposition reads and echoes it, each scheme line kept as text in
// `schemes`, to be parsed once the dependencies are known.
void readSchemeLines(ProblemReader& reader, std::ostream& result, std::string_view& line,
                     LineStore& schemes);

// The dependency block: every line up to an empty line or a failed attempt is cut at its first
// "->" into a left and a right text. The cut leaves the right text in `line`, which is what a
// failed attempt after the last line then echoes. A line without an arrow gives the whole line as
// left text and the line less its first byte as right text, so result files stay as they are.
void readDependencyList(ProblemReader& reader, std::ostream& result, std::string_view& line,
                        AttributeNames& names, DependencyList& dependencies);

// One line of the dependency block, cut and appended as readDependencyList does; returns the
// right text.
std::string_view appendDependencyLine(std::string_view line, AttributeNames& names,
                                      DependencyList& dependencies);

}  // namespace fdpreserve
