// findDiagnostics: the places where a problem file probably says something else than its writer
// meant.
#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "problem/problem.h"

namespace fdpreserve {

// Every diagnostic of the problem file `file` (its whole bytes), which was read into `problem`
// for a report, in file order (by line, then column); a slip made at several places is one
// diagnostic with all its places. The file is cut into lines and blocks by the
// reading phase's own rules, so each diagnostic points at the bytes that gave what the report
// shows; nothing here changes what the file means. Silent on well-formed problems, among them
// schemes with names that no dependency mentions. Linear in the file's size.
std::vector<Diagnostic> findDiagnostics(std::string_view file, const Problem& problem);

// The same diagnostics found the plain way, every scheme line checked one by one. findDiagnostics
// first screens the scheme block as a whole and checks its lines only when the screen finds
// something that may be said; the tests hold the screen to this reference.
std::vector<Diagnostic> findDiagnosticsLineByLine(std::string_view file, const Problem& problem);

// Each place on its own, as found before the places of one slip are merged, each with the message
// and hint of its place: what the tests hold every place to.
std::vector<Diagnostic> findDiagnosticsPlaceByPlace(std::string_view file, const Problem& problem);

}  // namespace fdpreserve
