// The fdpreserve-normalize executable: everything it does lives in runNormalization and the
// library.
#include "programs/fdpreserve-normalize/run_normalization.h"

int main(int argc, char** argv) {
    return fdpreserve::runNormalization(argc, argv);
}
