// runNormalization: the whole life of the fdpreserve-normalize process, from the command line to
// the exit status.
#pragma once

namespace fdpreserve {

// `fdpreserve-normalize [OPTIONS] FILE...`: reads each problem file ("-": standard input) as one
// relation (every name of it) with its dependencies, writes its diagnostics and its report (or
// one summary line, or a proposal as a problem file) to standard output, and returns the worst
// status over the files: 0 when every relation is in BCNF, 1 when one is not, 3 under --strict
// with a warning, 2 for trouble.
int runNormalization(int argc, char** argv);

}  // namespace fdpreserve
