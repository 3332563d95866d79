// The fdpreserve executable: everything it does lives in the library.
#include "driver/program_run.h"

int main(int argc, char** argv) {
    return fdpreserve::runDependencyCheck(argc, argv);
}
