// checkDocuments: the shape of the Markdown and LaTeX reports, byte by byte.
#include "reference/document_check.h"

#include <cstddef>
#include <sstream>

#include "report/report.h"
#include "support/problem_text.h"
#include "writers/document_report.h"
#include "writers/latex_document.h"
#include "writers/markdown_document.h"

namespace fdpreserve {
namespace {

// Builds the report with the pass trace included and writes it through the Markdown or LaTeX
// writer, calling begin, the report body, then end. Both writers are made over the same stream,
// but only the chosen one is driven, so only its bytes reach the result.
std::string documentOf(const testing::ReadProblem& problem, bool latex) {
    Report report(problem, {}, PassTrace::included);
    std::ostringstream out;
    MarkdownDocument markdown(out);
    LatexDocument tex(out);
    Document& document = latex ? static_cast<Document&>(tex) : markdown;
    document.begin();
    writeDocumentReport("problem.txt", report, document);
    document.end();
    return out.str();
}

// Counts occurrences that may overlap, because each search resumes one byte past the last match
// rather than past its end: "aaa" holds "aa" twice.
std::size_t count(std::string_view text, std::string_view what) {
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1)) {
        ++found;
    }
    return found;
}

// Three passes over the LaTeX text, returning at the first fault. Bytes must be printable ASCII or
// newline, braces must never close below depth zero and must end balanced, and each of the three
// environments must begin as often as it ends.
std::string checkLatex(const std::string& latex) {
    long depth = 0;
    for (std::size_t i = 0; i < latex.size(); ++i) {
        const auto byte = static_cast<unsigned char>(latex[i]);
        if (byte != '\n' && (byte < 0x20 || byte > 0x7e)) {
            return "the LaTeX report holds byte " + std::to_string(byte) + " at " +
                   std::to_string(i);
        }
        // Skipping the byte after a backslash keeps \{ and \} out of the brace depth. A backslash
        // that is the last byte has nothing to skip and is ignored.
        if (byte == '\\' && i + 1 < latex.size()) {
            ++i;  // an escaped character, or the first letter of a command
        } else if (byte == '{') {
            ++depth;
        } else if (byte == '}' && --depth < 0) {
            return "a closing brace without its opening one at " + std::to_string(i);
        }
    }
    if (depth != 0) {
        return "unbalanced braces in the LaTeX report";
    }
    // Only the counts are compared, so a \end placed before its \begin still passes.
    for (std::string_view environment : {"document", "longtable", "itemize"}) {
        const std::string begin = "\\begin{" + std::string(environment) + "}";
        const std::string end = "\\end{" + std::string(environment) + "}";
        if (count(latex, begin) != count(latex, end)) {
            return "unmatched " + begin + " in the LaTeX report";
        }
    }
    return {};
}

// The pipes of a table line that a reader takes for cell borders.
std::size_t borders(std::string_view line) {
    std::size_t found = 0;
    bool escaped = false;
    // A backslash escapes the next byte only when it is not itself escaped. In "\\|" the second
    // backslash clears the flag, so the pipe counts as a border, while in "\|" it does not.
    for (char byte : line) {
        found += byte == '|' && !escaped ? 1 : 0;
        escaped = byte == '\\' && !escaped;
    }
    return found;
}

// A table is a run of lines that start with a pipe. The first line of each run sets the border
// count, and every later line in the run, including the separator row, must match it. A line that
// is empty or starts otherwise ends the run.
std::string checkMarkdown(const std::string& markdown) {
    std::istringstream lines(markdown);
    std::string line;
    std::size_t header = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '|') {
            header = 0;
            continue;
        }
        if (header == 0) {
            header = borders(line);
        } else if (borders(line) != header) {
            return "a Markdown table row of " + std::to_string(borders(line)) +
                   " borders under a header of " + std::to_string(header) + ": " + line;
        }
    }
    return {};
}

}  // namespace

// The Markdown report is rendered and checked only when the LaTeX report passes, so at most one
// fault is returned.
std::string checkDocuments(std::string_view problemText) {
    const testing::ReadProblem problem = testing::readProblem(problemText);
    std::string fault = checkLatex(documentOf(problem, true));
    if (fault.empty()) {
        fault = checkMarkdown(documentOf(problem, false));
    }
    return fault;
}

}  // namespace fdpreserve
