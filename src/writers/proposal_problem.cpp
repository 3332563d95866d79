// writeProposalProblem: a proposed decomposition of a relation as a problem file.
#include "writers/proposal_problem.h"

#include "reading/problem_blocks.h"

namespace fdpreserve {

void writeProposalProblem(const Problem& relation, const NormalizationAccount& account,
                          Proposal proposal, std::string_view file, std::ostream& out) {
    // The synthesis keeps its names inside each SynthesizedScheme, so they are copied out; the
    // decomposition's schemes are copied whole.
    std::vector<IdSet> schemes;
    if (proposal == Proposal::synthesis) {
        for (const SynthesizedScheme& scheme : account.synthesis) {
            schemes.push_back(scheme.names);
        }
    } else {
        schemes = account.decomposition.schemes;
    }
    for (const IdSet& scheme : schemes) {
        bool first = true;
        for (AttributeId id : scheme) {
            // Names are joined by commas with no spaces, in the order the IdSet holds them.
            out << (first ? "" : ",") << relation.names.name(id);
            first = false;
        }
        out << "\n";
    }
    // The empty line separates the schemes from the dependency lines.
    out << "\n";
    // The file is reread so dependency lines come out exactly as written. Reading stops at the
    // end-of-dependencies line, and lines of any other role are skipped.
    ProblemBlocks lines(file);
    BlockLine line;
    while (lines.next(line) && line.role != LineRole::endOfDependencies) {
        if (line.role == LineRole::dependency) {
            out << line.text << "\n";
        }
    }
}

}  // namespace fdpreserve
