// applyCorrections: a problem file with the corrections of its diagnostics written in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostic.h"

namespace fdpreserve {

// `file` with every correction of every diagnostic's places applied, in file order. A correction
// that overlaps one before it is left out, so that no byte is rewritten twice; a file read again
// after its corrections may then have more to correct.
std::string applyCorrections(std::string_view file, const std::vector<Diagnostic>& diagnostics);

}  // namespace fdpreserve
