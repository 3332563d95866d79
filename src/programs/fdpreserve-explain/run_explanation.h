// runExplanation: the whole life of the fdpreserve-explain process, from the command line to the
// exit status.
#pragma once

namespace fdpreserve {

// Exit statuses of fdpreserve-explain, as diff and cmp have them.
inline constexpr int kExitAllPreserved = 0;  // every dependency is preserved (or there is none)
inline constexpr int kExitSomeLost = 1;      // at least one dependency is lost
// Wrong usage, an unreadable problem, an unwritable output, memory that runs out.
inline constexpr int kExitTrouble = 2;
// With --strict: a problem file has a diagnostic (and no file has trouble).
inline constexpr int kExitDiagnostics = 3;

// `fdpreserve-explain [OPTIONS] FILE...`: reads each problem file ("-": standard input) as
// fdpreserve does, writes its diagnostics and the text or JSON report of every dependency (or one
// summary line) to standard output, and returns the worst exit status over the files. Trouble with
// a file is one line on standard error and no report of it, and the other files are still
// reported; only output that fails part way, or memory that runs out while a report is written,
// leaves part of a report.
int runExplanation(int argc, char** argv);

}  // namespace fdpreserve
