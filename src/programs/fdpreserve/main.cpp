// The fdpreserve executable: everything it does lives in runDependencyCheck and the library.
#include "programs/fdpreserve/run_dependency_check.h"

int main(int argc, char** argv) {
    return fdpreserve::runDependencyCheck(argc, argv);
}
