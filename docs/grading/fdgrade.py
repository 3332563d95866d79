"""Grades a decomposition exercise by its properties, read from fdpreserve-explain's JSON Lines.

Each property is a test of its own: the submission states the assignment's problem (with an
assignment), every dependency is preserved, the join is lossless, every scheme is in the normal
form asked for, and the file has no warnings. Nothing is graded by comparing text with a stored
answer: any decomposition with the properties gets the points. The recipes beside this module
turn the tests into each platform's results.
"""

import json
import os
import subprocess

# The normal forms, each meeting the ones after it.
NORMAL_FORMS = ("BCNF", "3NF", "none")


class Test:
    def __init__(self, name, passed, output, weight=1):
        self.name = name
        self.passed = passed
        self.output = output
        self.weight = weight


def explain_record(submission, assignment=None, explain=None):
    """The JSON Lines record of `submission` (a report, or an "error" record)."""
    explain = explain or os.environ.get("FDPRESERVE_EXPLAIN", "fdpreserve-explain")
    args = [explain, "--json-lines"]
    if assignment is not None:
        args += ["--against", assignment]
    run = subprocess.run(args + ["--", submission], capture_output=True, timeout=600)
    lines = run.stdout.splitlines()
    if not lines:
        return {"error": {"kind": "no-report",
                          "message": run.stderr.decode("utf-8", "replace").strip()}}
    return json.loads(lines[0])


def shown(names):
    return ",".join(names)


def grade(submission, assignment=None, normal_form="BCNF", explain=None):
    """The tests of one submission, in a fixed order."""
    record = explain_record(submission, assignment, explain)
    if "error" in record:
        return [Test("the submission can be read", False, record["error"]["message"])]
    tests = []
    if assignment is not None:
        against = record["against"]
        differences = (
            ["names missing: " + shown(against["missing_names"])] * bool(against["missing_names"])
            + ["names extra: " + shown(against["extra_names"])] * bool(against["extra_names"])
            + ["assignment line %d: %s->%s is not implied" % (d["line"], shown(d["lhs"]),
                                                               shown(d["rhs"]))
               for d in against["not_implied_by_submission"]]
            + ["line %d: %s->%s is not the assignment's" % (d["line"], shown(d["lhs"]),
                                                           shown(d["rhs"]))
               for d in against["not_implied_by_assignment"]])
        tests.append(Test("states the assignment's relation and dependencies", against["same"],
                          "\n".join(differences) or "the same problem"))
    lost = [d for d in record["dependencies"] if not d["preserved"]]
    tests.append(Test("preserves every dependency", not lost,
                      "\n".join("line %d: %s->%s is lost" % (d["line"], shown(d["lhs"]),
                                                             shown(d["rhs"])) for d in lost)
                      or "every dependency is preserved"))
    lossless = record["lossless"]["lossless"]
    tests.append(Test("has a lossless join", lossless,
                      "the join is lossless" if lossless else "the join is lossy"))
    wanted = NORMAL_FORMS.index(normal_form)
    short = []
    for scheme in record["schemes"]:
        form = scheme.get("normal_form")
        if form is None:
            short.append("line %d: too large to work out" % scheme["line"])
        elif NORMAL_FORMS.index(form) > wanted:
            short.append("line %d: %s is in %s" % (scheme["line"], shown(scheme["names"]), form))
    tests.append(Test("every scheme is in " + normal_form, not short,
                      "\n".join(short) or "every scheme is in " + normal_form))
    # A difference from the assignment is a warning too, and its own test above.
    warnings = [w for w in record["diagnostics"] if w["kind"] != "assignment-mismatch"]
    tests.append(Test("no warnings", not warnings,
                      "\n".join("line %d: %s" % (w["line"], w["message"]) for w in warnings)
                      or "no warnings"))
    return tests
