#!/usr/bin/env python3
"""Assembles the page into one self-contained HTML file.

    assemble_page.py --template T --style S --module M --worker W --examples DIR
                     --default-example NAME --version V --output OUT SCRIPT...

The page's scripts (SCRIPT..., in order), its style sheet, the bundled examples (every DIR/*.txt)
and the worker's source (the module M followed by the worker script W) all go inside OUT, so the
page loads nothing: it works from any static server and from a file:// URL, where a browser
refuses to load a worker script or a module from a file but runs a worker made from a blob.
"""

import argparse
import json
import pathlib
import re
import sys


def js_literal(value) -> str:
    """`value` as a JavaScript literal that is safe inside a <script> element."""
    # JSON is JavaScript, and inside its strings (the only place it can appear) "<" may be written
    # \u003c, so no "</script" or "<!--" can appear.
    return json.dumps(value, ensure_ascii=False).replace("<", "\\u003c")


def check_inline(label: str, text: str, forbidden: list[str]) -> None:
    for pattern in forbidden:
        if re.search(pattern, text, re.IGNORECASE):
            sys.exit(f"assemble_page.py: {label} contains {pattern!r}, which would end or confuse "
                     "its element inside the page")


def main() -> None:
    parser = argparse.ArgumentParser()
    for option in ("template", "style", "module", "worker", "examples", "default-example",
                   "version", "output"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()

    examples = []
    for path in sorted(pathlib.Path(args.examples).glob("*.txt")):
        try:
            text = path.read_bytes().decode("utf-8")
        except UnicodeDecodeError:
            sys.exit(f"assemble_page.py: {path} is not UTF-8; the editor could not show it")
        if "\r" in text:
            sys.exit(f"assemble_page.py: {path} holds a carriage return, which the editor turns "
                     "into a line feed")
        examples.append({"name": path.stem, "text": text})
    if args.default_example not in [example["name"] for example in examples]:
        sys.exit(f"assemble_page.py: no example {args.default_example!r} in {args.examples}")

    worker_source = (pathlib.Path(args.module).read_text(encoding="utf-8") + "\n"
                     + pathlib.Path(args.worker).read_text(encoding="utf-8"))
    constants = (f"const BUNDLED_EXAMPLES = {js_literal(examples)};\n"
                 f"const DEFAULT_EXAMPLE = {js_literal(args.default_example)};\n"
                 f"const WORKER_SOURCE = {js_literal(worker_source)};\n")
    scripts = []
    for name in args.scripts:
        text = pathlib.Path(name).read_text(encoding="utf-8")
        check_inline(name, text, [r"</script", r"<!--"])
        scripts.append(f"// ---- {pathlib.Path(name).name}\n{text}")
    style = pathlib.Path(args.style).read_text(encoding="utf-8")
    check_inline(args.style, style, [r"</style"])

    script = "(function () {\n'use strict';\n" + constants + "\n".join(scripts) + "})();"
    page = pathlib.Path(args.template).read_text(encoding="utf-8")
    for placeholder, value in (("{{STYLE}}", style), ("{{SCRIPT}}", script),
                               ("{{VERSION}}", args.version)):
        if page.count(placeholder) != 1:
            sys.exit(f"assemble_page.py: the template must hold {placeholder} once")
        page = page.replace(placeholder, value)
    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
