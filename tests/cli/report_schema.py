"""The JSON reports of fdpreserve-explain held to their published schema, docs/report.schema.json:
the one check that every test reading a report shares.

Needs the jsonschema module, which Debian's python3-jsonschema installs for /usr/bin/python3.
Without it a test either is skipped (exit status 77) or goes on without this check, as its caller
decides, but never under CI (the environment variable CI set), where that is a failure.
"""
import json
import os
import pathlib
import sys

try:
    import jsonschema
    import jsonschema.exceptions
except ImportError:
    jsonschema = None

SCHEMA_PATH = pathlib.Path(__file__).resolve().parents[2] / "docs" / "report.schema.json"
SKIP = 77


class ReportSchema:
    """The schema, checked against its own draft's meta-schema, and two ways to read it: a single
    report (what --json writes for one file) or any record of --json-lines (a report with its
    "file", or the error record of a file without one)."""

    def __init__(self, schema):
        validator_class = jsonschema.validators.validator_for(schema)
        validator_class.check_schema(schema)
        self.record = validator_class(schema)

        def alone(definition):
            """The same definitions, with one of them alone at the top."""
            part = {key: value for key, value in schema.items() if key != "oneOf"}
            part["$ref"] = "#/$defs/" + definition
            return validator_class(part)

        self.report = alone("report")
        self.error_record = alone("error_record")

    def report_fault(self, document):
        """Why `document` is not a report the schema allows, or None."""
        return _fault(self.report.iter_errors(document))

    def record_fault(self, document):
        """Why `document` is not a JSON Lines record the schema allows, or None. The schema as a
        whole decides; the form that the record has says why not."""
        if self.record.is_valid(document):
            return None
        form = self.error_record if isinstance(document, dict) and "error" in document else \
            self.report
        return _fault(form.iter_errors(document)) or _fault(self.record.iter_errors(document))


def _fault(errors):
    errors = list(errors)
    return f"not what {SCHEMA_PATH.name} allows: " + _described(errors) if errors else None


def _described(errors):
    """The most relevant of `errors`, where it is and what is wrong; for an object that fits none
    of the forms a oneOf offers (a scheme worked out or not, a dependency preserved or lost), what
    is wrong with it in each form."""
    error = max(errors, key=jsonschema.exceptions.relevance)
    if not error.context:
        where = "/" + "/".join(str(part) for part in error.absolute_path)
        return f"at {where}: {error.message}"
    forms = {}
    for inner in error.context:
        forms.setdefault(inner.relative_schema_path[0], []).append(inner)
    return "(" + "; or ".join(_described(inner) for inner in forms.values()) + ")"


def load(program, skip_missing):
    """The schema of docs/report.schema.json, for `program` (a test's name in messages). Without
    jsonschema: under CI, a message and exit status 1; otherwise a message and exit status 77 when
    `skip_missing`, or None, for a caller that goes on without the check."""
    if jsonschema is not None:
        return ReportSchema(json.loads(SCHEMA_PATH.read_text(encoding="utf-8")))
    consequence = "failing" if os.environ.get("CI") else "skipped" if skip_missing else \
        "not checking the JSON reports against " + SCHEMA_PATH.name
    print(f"{program}: needs Python's jsonschema module (apt-get install python3-jsonschema); "
          f"{consequence}", file=sys.stderr)
    if os.environ.get("CI"):
        sys.exit(1)
    if skip_missing:
        sys.exit(SKIP)
    return None
