// Diagnostics as one JSON document for CI and tools: the array of records GCC
// writes with -fdiagnostics-format=json, or a SARIF 2.1.0 log for code
// scanning. Columns are counted from 1 as on the terminal (TABs out to the
// next multiple of 8); a note is a child (JSON) or a related location (SARIF).
#pragma once

#include <ostream>
#include <span>

#include "driver/check.h"
#include "driver/terminal_report.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace vorn {

// One program's check and the directory its files are read through.
struct CheckedProgram {
    const CheckResult& result;
    const platform::Directory& directory;
};

// Every diagnostic of the programs as a JSON array of GCC's records: kind,
// message, locations (caret, start, finish), children for the notes, a note's
// suggested replacement as its fixit.
void write_json_diagnostics(std::ostream& out, std::span<const CheckedProgram> programs);

// One SARIF run: the tool with a rule for every numbered message, its id the
// message's code, and a result for every error and warning of the programs.
void write_sarif_log(std::ostream& out, std::span<const CheckedProgram> programs);

// The programs' diagnostics in the format: text through print_diagnostics,
// program by program in the style given; JSON or SARIF as one document.
void write_diagnostics(std::ostream& out, std::span<const CheckedProgram> programs,
                       platform::DiagnosticsFormat format, TerminalStyle style);

}  // namespace vorn
