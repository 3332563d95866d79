// The WebAssembly module's functions over the library: the result file and the JSON report of a
// problem given as bytes, and the command line's escaping of a name. web/module_api.js wraps them
// for JavaScript.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/find_diagnostics.h"
#include "problem/check_dependency_preservation.h"
#include "problem/problem.h"
#include "problem/problem_reader.h"
#include "report/report.h"
#include "util/byte_source.h"
#include "util/message.h"
#include "writers/json_report.h"

namespace {

// The module's C++ library is built without exceptions, so its operator new aborts the module when
// the memory cannot grow, and the page could only say that the module stopped. A new handler that
// throws makes that failure leave the call as the library's own std::bad_alloc does: as a
// JavaScript exception, which the worker reports as running out of memory.
const bool throwsOnFailedAllocation = [] {
    std::set_new_handler([] { throw std::bad_alloc(); });
    return true;
}();

// The answer of the last call, kept until the next one so that JavaScript can copy it out. The
// module answers one call at a time, as a worker does.
std::string answer;

const char* keepAnswer(std::ostringstream& out) {
    answer = std::move(out).str();
    return answer.data();
}

}  // namespace

extern "C" {

// The result file of the problem in bytes[0, length), exactly as fdpreserve writes it: the
// transcript, NUL bytes and all, then the verdict word. Its length is fdpreserveAnswerSize().
EMSCRIPTEN_KEEPALIVE const char* fdpreserveResultFile(const char* bytes, std::size_t length) {
    fdpreserve::MemoryByteSource source({bytes, length});
    fdpreserve::ProblemReader reader(&source);
    std::ostringstream result;
    fdpreserve::checkDependencyPreservation(reader, result);
    return keepAnswer(result);
}

// The JSON report of the problem in bytes[0, length), diagnostics included, exactly as
// fdpreserve-explain --json writes it, as UTF-8 text of fdpreserveAnswerSize() bytes.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveExplanationJson(const char* bytes, std::size_t length) {
    const fdpreserve::Problem problem = fdpreserve::readProblem({bytes, length});
    fdpreserve::Report report(problem, fdpreserve::findDiagnostics({bytes, length}, problem),
                              fdpreserve::PassTrace::omitted);
    std::ostringstream json;
    fdpreserve::writeJsonReport(report, json);
    return keepAnswer(json);
}

// printable() of bytes[0, length): a name or a path as the command line shows it, the text that
// the page's own escaping of names is tested against.
EMSCRIPTEN_KEEPALIVE const char* fdpreservePrintable(const char* bytes, std::size_t length) {
    answer = fdpreserve::printable({bytes, length});
    return answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t fdpreserveAnswerSize() {
    return answer.size();
}

}  // extern "C"
