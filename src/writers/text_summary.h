// writeSummaryLine: a problem file's verdict in one line, for a grader's list of files.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "report/report.h"

namespace fdpreserve {

// Writes "FILE: preserved" or "FILE: not preserved: 2 lost (line 8 B->D, line 10 E->G)", then
// ", lossless join" or ", lossy join", then, when the report was compared with an assignment,
// ", same as the assignment" or ", differs from the assignment", then ", N warnings" when
// `warnings` is given and not 0, and a line end. The file name goes through printable(), and a ": "
// in it is written "\x3a ", so the line's first ": " always ends the name; the dependencies are
// shown as the text report shows them.
// A file name as a summary line begins with it: by printable(), and a ": " in it written
// "\x3a ", so that the line's first ": " always ends the name.
std::string summaryFileName(std::string_view fileName);

void writeSummaryLine(std::string_view fileName, Report& report,
                      std::optional<std::size_t> warnings, std::ostream& out);

}  // namespace fdpreserve
