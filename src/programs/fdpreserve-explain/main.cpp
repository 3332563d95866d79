// The fdpreserve-explain executable: everything it does lives in runExplanation and the library.
#include "programs/fdpreserve-explain/run_explanation.h"

int main(int argc, char** argv) {
    return fdpreserve::runExplanation(argc, argv);
}
