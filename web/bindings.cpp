// The WebAssembly module's functions over the library: the result file, the reports of a problem
// given as bytes (fdpreserve-explain's and fdpreserve-normalize's, in JSON, Markdown and LaTeX),
// and the command line's escaping of a name. web/module_api.js wraps them for JavaScript.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/find_diagnostics.h"
#include "problem/check_dependency_preservation.h"
#include "problem/problem.h"
#include "problem/problem_reader.h"
#include "problem/relation.h"
#include "reasoning/preservation_trace.h"
#include "reasoning/relation_closures.h"
#include "report/normalization_account.h"
#include "report/report.h"
#include "util/byte_source.h"
#include "util/message.h"
#include "writers/closure_json.h"
#include "writers/document_report.h"
#include "writers/json_report.h"
#include "writers/normalization_document.h"
#include "writers/normalization_json.h"
#include "writers/proposal_problem.h"
#include "writers/report_document.h"
#include "writers/scheme_account_json.h"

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

const char* keepAnswer(std::string text) {
    answer = std::move(text);
    return answer.data();
}

// The passes of dependency `index` of `problem`, each as the JSON report with the passes gives
// them; nothing when the problem has no such dependency.
std::optional<fdpreserve::PreservationTrace> passesOf(const fdpreserve::Problem& problem,
                                                      std::size_t index) {
    if (index >= problem.dependencies.size()) {
        return std::nullopt;
    }
    fdpreserve::PassTracer tracer(problem.decomposition, problem.dependencies, problem.universe());
    return tracer.trace(
        *std::next(problem.dependencies.begin(), static_cast<std::ptrdiff_t>(index)));
}

// The whole document in `markup` (0 Markdown, 1 LaTeX) that a report program writes for one file
// given: begun, filled by `write(document)`, ended.
template <typename Write>
const char* keepDocument(std::size_t markup, Write write) {
    std::ostringstream out;
    const std::unique_ptr<fdpreserve::Document> document = fdpreserve::beginReportDocument(
        markup == 0 ? fdpreserve::DocumentMarkup::markdown : fdpreserve::DocumentMarkup::latex,
        out);
    write(*document);
    document->end();
    return keepAnswer(out);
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

// The passes of the textbook's test for dependency `index` (from 0, in file order) of the problem
// in bytes[0, length): {"trace": [...], "trace_complete": ...} as the JSON report with the passes
// (fdpreserve-explain --json --trace) gives them for it, or {} when the problem has no such
// dependency. The page asks for one dependency's at a time, the one in focus.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveTraceJson(const char* bytes, std::size_t length,
                                                     std::size_t index) {
    const fdpreserve::Problem problem = fdpreserve::readProblem({bytes, length});
    const std::optional<fdpreserve::PreservationTrace> trace = passesOf(problem, index);
    if (!trace) {
        return keepAnswer(std::string("{}"));
    }
    std::string json = "{\"dependency\": ";
    json.append(std::to_string(index));
    fdpreserve::appendTraceJson(json, problem.names, *trace);
    return keepAnswer(json.append("}"));
}

// The closure in row `row` of the passes of dependency `index`, step by step as the textbook
// computes it by hand: {"of": [...], "closure": [...], "steps": [{"dependency", "adds"}, ...]},
// "dependency" indexing the problem's dependencies; {} when the passes have no such row.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveClosureStepsJson(const char* bytes, std::size_t length,
                                                            std::size_t index, std::size_t row) {
    const fdpreserve::Problem problem = fdpreserve::readProblem({bytes, length});
    const std::optional<fdpreserve::PreservationTrace> trace = passesOf(problem, index);
    if (!trace || row >= trace->rows.size()) {
        return keepAnswer(std::string("{}"));
    }
    std::string json;
    fdpreserve::appendClosureJson(
        json, problem.names,
        fdpreserve::closureWithSteps(trace->rows[row].shared, problem.dependencies,
                                     problem.universe()),
        true);
    return keepAnswer(json);
}

// The relation's report of the problem in bytes[0, length), exactly as fdpreserve-normalize --json
// writes it for one file: R is every name of the file, F its dependencies.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveNormalizationJson(const char* bytes,
                                                             std::size_t length) {
    const std::string_view file(bytes, length);
    const std::vector<fdpreserve::Diagnostic> diagnostics =
        fdpreserve::findDiagnostics(file, fdpreserve::readProblem(file));
    const fdpreserve::Problem relation = fdpreserve::readRelation(file);
    std::ostringstream json;
    fdpreserve::writeNormalizationJson(relation, fdpreserve::accountOfRelation(relation, {}),
                                       diagnostics, json);
    return keepAnswer(json);
}

// The relation's 3NF synthesis (`decomposition` 0) or BCNF decomposition (1) of the problem in
// bytes[0, length) as a problem file, exactly as fdpreserve-normalize --emit 3nf (or bcnf) prints
// it.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveProposalProblem(const char* bytes, std::size_t length,
                                                           std::size_t decomposition) {
    const std::string_view file(bytes, length);
    const fdpreserve::Problem relation = fdpreserve::readRelation(file);
    std::ostringstream problem;
    fdpreserve::writeProposalProblem(
        relation, fdpreserve::accountOfRelation(relation, {}),
        decomposition == 0 ? fdpreserve::Proposal::synthesis : fdpreserve::Proposal::decomposition,
        file, problem);
    return keepAnswer(problem);
}

// The report of a problem as a Markdown (`markup` 0) or LaTeX (1) document, exactly as
// fdpreserve-explain --format markdown (or latex) writes it for one problem file: bytes[0,
// nameLength) are the file's name as given to it, which heads the report, and bytes[nameLength,
// length) the problem.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveExplanationDocument(const char* bytes,
                                                               std::size_t length,
                                                               std::size_t nameLength,
                                                               std::size_t markup) {
    const std::string_view name(bytes, nameLength);
    const std::string_view file(bytes + nameLength, length - nameLength);
    const fdpreserve::Problem problem = fdpreserve::readProblem(file);
    fdpreserve::Report report(problem, fdpreserve::findDiagnostics(file, problem),
                              fdpreserve::PassTrace::omitted);
    return keepDocument(markup, [&](fdpreserve::Document& document) {
        fdpreserve::writeDocumentReport(name, report, document);
    });
}

// The relation's report as a Markdown (`markup` 0) or LaTeX (1) document, exactly as
// fdpreserve-normalize --format markdown (or latex) writes it for one problem file; the bytes as
// for fdpreserveExplanationDocument.
EMSCRIPTEN_KEEPALIVE const char* fdpreserveNormalizationDocument(const char* bytes,
                                                                 std::size_t length,
                                                                 std::size_t nameLength,
                                                                 std::size_t markup) {
    const std::string_view name(bytes, nameLength);
    const std::string_view file(bytes + nameLength, length - nameLength);
    const std::vector<fdpreserve::Diagnostic> diagnostics =
        fdpreserve::findDiagnostics(file, fdpreserve::readProblem(file));
    const fdpreserve::Problem relation = fdpreserve::readRelation(file);
    const fdpreserve::NormalizationAccount account = fdpreserve::accountOfRelation(relation, {});
    return keepDocument(markup, [&](fdpreserve::Document& document) {
        fdpreserve::writeNormalizationDocument(name, relation, account, diagnostics, document);
    });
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
