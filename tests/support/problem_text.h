// Test support: problems given as text, read through the real reading phase, and sets shown by
// their names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/attribute_names.h"
#include "attributes/attribute_set.h"
#include "attributes/attribute_set_list.h"
#include "problem/problem.h"
#include "reasoning/decomposition.h"
#include "reasoning/dependency_list.h"

namespace fdpreserve::testing {

// A problem as every program holds it after reading (names in name order), with what the reading
// phase echoed.
struct ReadProblem : Problem {
    std::string transcript;
    // The problem's bytes, which the Problem looks into; shared, so that copies look there too.
    std::shared_ptr<const std::string> bytes;

    // The id of `name`, which the problem must hold.
    AttributeId id(std::string_view name);
    // A working set of the given universe holding the named attributes.
    AttributeSet set(const std::vector<std::string>& members, std::size_t universe);
};

ReadProblem readProblem(std::string_view text);

// The problem with an id for every name, the ones that no dependency holds too, and each scheme
// whole: what readProblem's reading stands for, read by the reading phase alone. Reports of it
// are those of readProblem's; the reasoning's tests give their sets by any name.
ReadProblem readWholeProblem(std::string_view text);

// The whole run in memory: the exact bytes of the result file.
std::string resultFor(std::string_view problemText);

// A set shown as its names in iteration order, each quoted, e.g. {"A", "B"}.
std::string describe(AttributeSetView set, const AttributeNames& names);
std::string describe(const std::vector<AttributeId>& ids, const AttributeNames& names);
// Every set of a list, one after another: [{"A"}, {"B", "C"}]
std::string describe(const AttributeSetList& sets, const AttributeNames& names);
// Every dependency: [{"A"} -> {"B"}]
std::string describe(const DependencyList& dependencies, const AttributeNames& names);

}  // namespace fdpreserve::testing
