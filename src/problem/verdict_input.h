// VerdictInput: what the verdict reads of a problem file, and the reading that echoes it.
#pragma once

#include <ostream>

#include "attributes/attribute_names.h"
#include "problem/problem_reader.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve {

// Only what a verdict can depend on. The schemes keep the names that some dependency holds, and a
// scheme left with none is left out, so scheme positions are not lines; ids follow first
// appearance, so sets are in no order. A name that no dependency holds never joins a reached set
// (only lhs names start one, only rhs names are added by a closure), so leaving it out changes
// what no step of any preservation test adds, and a scheme without such names adds nothing in any
// step. A file of millions of distinct scheme names then costs the bytes of its lines, not a name
// table. Explanations need every scheme in name order: they read a Problem instead.
struct VerdictInput {
    AttributeNames names;
    Decomposition decomposition;
    DependencyList dependencies;
};

// Reads the scheme block and the dependency block through `reader`, echoing every read attempt to
// `echo` and flushing each echo before the next read (the transcript of the result file).
VerdictInput readVerdictInput(ProblemReader& reader, std::ostream& echo);

}  // namespace fdpreserve
