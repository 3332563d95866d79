// packageVersion: the one place the build's version definition is read.
#include "util/version.h"

namespace fdpreserve {

std::string_view packageVersion() {
    return FDPRESERVE_VERSION;
}

}  // namespace fdpreserve
