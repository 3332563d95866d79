// fdpreserve-baseline: the straightforward build of fdpreserve's steps over std::set<std::string>.
//
// It performs the same steps in the same order as the real tool, with the plainest data
// structures the standard library offers, so it serves twice: as the speed baseline of the
// whole-process comparison, and as an oracle whose result files must be byte for byte identical
// to the tool's.
//
// Usage: fdpreserve-baseline PROBLEM RESULT

#include <fstream>
#include <iostream>
#include <string>

#include "baseline/baseline_steps.h"

namespace {

// The objects are declared in the order they are created, so they are released in the reverse
// order: the lists and the current line, then the result file, then the problem file.
int runDependencyCheck(const char* problemPath, const char* resultPath) {
    std::ifstream problem(problemPath, std::ios::in);
    baseline::ProblemReader reader{problem, problem.is_open() ? baseline::ReaderCondition::ready
                                                              : baseline::ReaderCondition::failed};
    std::ofstream result(resultPath, std::ios::out | std::ios::trunc);
    std::string currentLine;
    baseline::Decomposition decomposition;
    baseline::readDecomposition(reader, result, currentLine, decomposition);
    baseline::DependencyList dependencies;
    baseline::readDependencyList(reader, result, currentLine, dependencies);
    baseline::writeVerdict(decomposition, dependencies, result);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fdpreserve-baseline PROBLEM RESULT\n";
        return 2;
    }
    return runDependencyCheck(argv[1], argv[2]);
}
