// SchemeAccountsText: the text report's account of each scheme on its own, of a repair's normal
// form, and of the textbook's passes.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "attributes/attribute_names.h"
#include "problem/scheme_names.h"
#include "programs/fdpreserve-explain/scheme_lookup.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/problem.h"
#include "reasoning/scheme_analysis.h"
#include "report/pass_trace.h"

namespace fdpreserve {

class SchemeAccountsText {
  public:
    // `problem` must outlive this object.
    SchemeAccountsText(const Problem& problem, PassTrace passTrace);

    // One block per scheme in file order, each after an empty line: the scheme with its line
    // number, its projected dependencies one per line (or "none"), its keys and its normal form
    // with the dependency that breaks the next form up; or "not worked out: N names".
    void writeSchemes(std::ostream& out);

    // What follows "would preserve it" for the repair `repair`: "; that scheme is in BCNF", "; that
    // scheme is not in BCNF: X->A", "; that scheme is not in 3NF: X->A", or "; that scheme is not
    // worked out: N names".
    std::string repairNote(const std::vector<AttributeId>& repair);

    // The passes of `dependency` as a table, when they are included; nothing otherwise.
    void writeTrace(std::ostream& out, const FunctionalDependency& dependency);

  private:
    std::string shown(const ProjectedDependency& dependency) const;

    const Problem& problem_;
    SchemeAnalyzer schemes_;
    std::optional<PassTracer> tracer_;
    SchemeLookup lookup_;
    OtherNames otherNames_;  // of each scheme, for showing it whole
};

}  // namespace fdpreserve
