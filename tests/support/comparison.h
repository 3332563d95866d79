// Test support: a problem file compared with an assignment, both given as text.
#pragma once

#include <string_view>

#include "report/against_account.h"
#include "support/problem_text.h"

namespace fdpreserve::testing {

// A file compared with an assignment, with the problems that the account looks into.
struct Comparison {
    Comparison(std::string_view assignmentText, std::string_view fileText)
        : assignmentProblem(readProblem(assignmentText)),
          fileProblem(readProblem(fileText)),
          assignment("a.txt", assignmentProblem),
          account(compareWithAssignment(assignment, fileProblem)) {}

    ReadProblem assignmentProblem;
    ReadProblem fileProblem;
    Assignment assignment;
    AgainstAccount account;
};

}  // namespace fdpreserve::testing
