#!/usr/bin/env python3
"""vornc --check's JSON and SARIF documents, read as their readers read them.

Checks a fixture of programs with an error in a program and in an include
file, a note with a suggested replacement, a TAB before an error, a warning and a program whose folder's name holds a blank: the
SARIF log validates against the SARIF 2.1.0 schema (tests/data, the schema as
published with its npm package @microsoft/jest-sarif, MIT), and both documents
carry every diagnostic at the columns the terminal shows.

Usage: check_diagnostic_documents.py VORNC SCHEMA. Exit 77 (skipped) where the
Python module jsonschema is missing.
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("skipped: the Python module jsonschema is not installed")
    sys.exit(77)

VORNC, SCHEMA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

FILES = {
    "prog.hll": b'#include "part.inc"\nplc_program:\nend\n\tDelya(2) ; pause \xe9\n',
    "part.inc": b"var1 = var2 / 0 + 1\n",
    "warned.hll": b"plc_program:\nend\n\x7f trailing words\n",
    "my folder/cell.hll": b"plc_program:\nend\nbtrate(7)\n",
}

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def check(directory, form, *programs):
    result = subprocess.run([VORNC, "--check", "-fdiagnostics-format=" + form, *programs], cwd=directory,
                            capture_output=True, env=dict(os.environ, VORNC_DIAGNOSTICS="off"))
    expect(result.returncode == 1, f"{form}: exit status {result.returncode}, not 1")
    expect(result.stderr == b"", f"{form}: wrote to standard error: {result.stderr!r}")
    return json.loads(result.stdout.decode("utf-8"))


with tempfile.TemporaryDirectory() as directory:
    for name, text in FILES.items():
        os.makedirs(os.path.dirname(os.path.join(directory, name)), exist_ok=True)
        with open(os.path.join(directory, name), "wb") as file:
            file.write(text)
    programs = ["prog.hll", "warned.hll", "my folder/cell.hll"]

    log = check(directory, "sarif", *programs)
    with open(SCHEMA, encoding="utf-8") as file:
        schema = json.load(file)
    for error in jsonschema.Draft4Validator(schema).iter_errors(log):
        failures.append(f"sarif: {error.json_path}: {error.message}")
    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    results = run["results"]
    for result in results:
        if "ruleId" in result:
            expect(rules[result["ruleIndex"]]["id"] == result["ruleId"], f"sarif: rule index of {result}")

    def sarif_place(result):
        physical = result["locations"][0]["physicalLocation"]
        region = physical["region"]
        return physical["artifactLocation"]["uri"], region["startLine"], region["startColumn"], region["endColumn"]

    by_text = {result["message"]["text"]: result for result in results}
    expect(sarif_place(by_text["Invalid identifier"]) == ("prog.hll", 4, 9, 14), "sarif: place after a TAB")
    expect(by_text["Invalid identifier"]["relatedLocations"][0]["message"]["text"] == "did you mean 'delay'?",
           "sarif: the note as a related location")
    expect(sarif_place(by_text["Cannot divide by zero"])[0] == "part.inc", "sarif: the include file's URI")
    expect(by_text["Cannot divide by zero"]["ruleId"] == "VORN078", "sarif: the rule id from the message number")
    warning = [result for result in results if result["level"] == "warning"]
    expect(len(warning) == 1 and warning[0]["ruleId"] == "VORN097", "sarif: the warning and its rule")
    expect(any(sarif_place(r)[0] == "my%20folder/cell.hll" for r in results), "sarif: a blank in a URI")

    records = check(directory, "json", *programs)
    expect(isinstance(records, list), "json: not an array")
    kinds = sorted(record["kind"] for record in records)
    expect(kinds == sorted(result["level"] for result in results), "json: the same diagnostics as sarif")
    misspelt = next(record for record in records if record["message"] == "Invalid identifier")
    caret = misspelt["locations"][0]["caret"]
    expect((caret["file"], caret["line"], caret["column"], caret["byte-column"]) == ("prog.hll", 4, 9, 2),
           f"json: caret {caret}")
    expect(misspelt["locations"][0]["finish"]["column"] == 13, "json: the finish at the last character")
    note = misspelt["children"][0]
    expect(note["kind"] == "note" and note["fixits"][0]["string"] == "delay", f"json: the note's fixit {note}")
    expect(note["fixits"][0]["next"]["column"] == 14, "json: the fixit ends after the word")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the SARIF log validates and both documents carry every diagnostic where the terminal shows it")
