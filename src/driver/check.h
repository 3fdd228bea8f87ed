// Checking a program without writing a file: the whole compilation of a run
// (every text pass, both passes, every end check), its sources read through an
// overlay of texts held in memory, and every diagnostic and symbol reported at
// its place in the user's own text. The terminal's --check mode and the
// language server both stand on this one entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/messages.h"
#include "output/severity.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace vorn {

// Texts that stand in for files: the key is the file's path (absolute, or
// relative to the working directory); a text here shadows the file on disk.
using SourceOverlay = platform::SourceOverlay;

// A file the compilation read: the program, an include file, the macro library.
struct CheckedFile {
    std::string name;             // as the user names it from the working directory
    std::filesystem::path path;   // absolute
};

// A place in a file: a line from 1 and a byte range within it, columns counted
// from 0, `end` one past the last byte (equal to `begin` for a point). Line 0:
// the file as a whole.
struct SourceLocation {
    int32_t file = -1;  // index into CheckResult::files; -1 when there is no file
    int32_t line = 0;
    int32_t begin = 0;
    int32_t end = 0;
    int32_t end_line = 0;  // the line `end` stands on when it lies beyond `line` (an extent); 0: on `line`

    bool operator==(const SourceLocation&) const = default;
};

// Further information that belongs to a diagnostic, at a place of its own.
struct DiagnosticNote {
    std::string text;             // e.g. "did you mean 'delay'?"
    SourceLocation at;
    std::string replacement;      // the text that would replace `at` when the note suggests one
};

struct Diagnostic {
    Severity severity = Severity::error;
    Message message = Message::NO_ERROR;  // its number is the language's message number; NO_ERROR for stops without one
    std::string text;             // as the terminal shows it: no surrounding blanks, no final "."
    SourceLocation at;
    std::vector<DiagnosticNote> notes;
    std::vector<SourceLocation> included_from;  // for a place in an include file: the #include lines that lead there, innermost first
};

enum class SymbolKind { motion_program, subroutine, plc_program, define, macro, include };

struct Symbol {
    SymbolKind kind = SymbolKind::define;
    std::string name;             // label, define or macro name, or the include file name as written
    SourceLocation at;            // the name where it is defined
    SourceLocation extent;        // the whole definition: a program to its last line, a define's or include's line, a macro's header to its end
    std::string detail;           // a define's value, a macro's header and body; empty otherwise
    int32_t target_file = -1;     // an include: the file it resolves to (index into files), -1 when none
};

// A use of a label (call, run_m_program, stop_m_program), of a #define name or a call of a macro.
struct SymbolReference {
    int32_t symbol = -1;          // index into CheckResult::symbols
    SourceLocation at;
};

struct CheckResult {
    std::vector<CheckedFile> files;          // [0] the program when it could be found
    std::vector<Diagnostic> diagnostics;     // in the order the run reports them
    std::vector<Symbol> symbols;
    std::vector<SymbolReference> references;
    int32_t errors = 0;
    int32_t warnings = 0;
    bool stopped = false;                    // a fatal stop, a fatal error or too many errors ended it early
    bool cancelled = false;                  // the environment's cancel flag stopped it: the rest is incomplete
};

// Compiles the program the command line names ("prog" or "prog.hll", "/turbo"),
// in the environment's working directory with its settings, exactly as a run
// would, reading through the overlay and writing nothing anywhere. Once the
// environment's cancel flag is set, it stops soon with the result cancelled.
CheckResult check(std::string_view command_line, const platform::Environment& environment,
                  const SourceOverlay& overlay = {});

}  // namespace vorn
