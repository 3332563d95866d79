"""Moodle CodeRunner: the template of a question whose grader is a combinator template grader.

The student's answer is the problem file's text; the question's template parameters give the
assignment (`assignment`, the text of its problem file) and the normal form asked for
(`normal_form`). The template prints the combinator grader's JSON: "fraction" in [0, 1] and the
table "testresults", whose first row names the columns ("iscorrect" marks each row right or
wrong). The sandbox needs fdpreserve-explain and fdgrade.py (a support file of the question)."""

import json
import os
import tempfile

import fdgrade

ANSWER = """{{ STUDENT_ANSWER | e('py') }}"""
ASSIGNMENT = """{{ QUESTION.parameters.assignment | e('py') }}"""
NORMAL_FORM = """{{ QUESTION.parameters.normal_form | e('py') }}""" or "BCNF"

with tempfile.TemporaryDirectory() as folder:
    answer = os.path.join(folder, "decomposition.txt")
    assignment = os.path.join(folder, "assignment.txt")
    with open(answer, "w", encoding="utf-8", newline="") as out:
        out.write(ANSWER)
    with open(assignment, "w", encoding="utf-8", newline="") as out:
        out.write(ASSIGNMENT)
    tests = fdgrade.grade(answer, assignment, NORMAL_FORM)

rows = [["iscorrect", "Property", "Got"]]
rows += [[test.passed, test.name, test.output] for test in tests]
print(json.dumps({"fraction": sum(test.passed for test in tests) / len(tests),
                  "testresults": rows}))
