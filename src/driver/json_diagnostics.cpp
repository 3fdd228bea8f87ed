/*
 * Turns the diagnostics of the checked programs into one JSON array in GCC's layout, built in a
 * string and written to the stream in one piece at the end. The helpers append to that string, and
 * append_record leaves its object open so that the caller can add children or fixits before
 * closing it. Places become lines and columns through the FileLines of the program they belong to.
 */
#include <string>

#include "driver/diagnostic_documents.h"
#include "driver/file_lines.h"
#include "driver/json_text.h"

namespace vorn {

namespace {

void append_position(std::string& out, std::string_view file, const ShownPosition& at) {
    out += "{\"file\": ";
    append_json_string(out, file);
    out += ", \"line\": " + std::to_string(at.line) + ", \"display-column\": " + std::to_string(at.column) +
           ", \"byte-column\": " + std::to_string(at.byte_column) + ", \"column\": " + std::to_string(at.column) + "}";
}

// GCC's locations: the caret and start at the first byte, the finish at the
// last where the range is wider; a place in no line names its file alone.
void append_locations(std::string& out, FileLines& lines, const SourceLocation& at) {
    // A negative file index means no place at all; this comes first because the index is used to
    // look up the name.
    if (at.file < 0) {
        out += "[]";
        return;
    }
    const std::string_view file = lines.file_name(at.file);
    const std::optional<ShownRange> range = shown_range(lines, at);
    if (!range) {
        out += "[{\"caret\": {\"file\": ";
        append_json_string(out, file);
        out += "}}]";
        return;
    }
    out += "[{\"caret\": ";
    append_position(out, file, range->first);
    out += ", \"start\": ";
    append_position(out, file, range->first);
    if (range->last.line != range->first.line || range->last.byte_column != range->first.byte_column) {
        out += ", \"finish\": ";
        append_position(out, file, range->last);
    }
    out += "}]";
}

// Writes no closing brace: the caller adds its own members and then closes the object.
void append_record(std::string& out, FileLines& lines, std::string_view kind, std::string_view message,
                   const SourceLocation& at) {
    out += "{\"kind\": ";
    append_json_string(out, kind);
    out += ", \"message\": ";
    append_json_string(out, message);
    out += ", \"locations\": ";
    append_locations(out, lines, at);
}

// A suggested replacement as GCC's fixit: the range it replaces, from its
// first byte to the place after it, and the text.
void append_fixit(std::string& out, FileLines& lines, const DiagnosticNote& note) {
    const std::optional<ShownRange> range = shown_range(lines, note.at);
    // Without replacement text the note is only a remark, and the member is left out altogether.
    if (note.replacement.empty() || !range || note.at.file < 0) return;
    const std::string_view file = lines.file_name(note.at.file);
    out += ", \"fixits\": [{\"start\": ";
    append_position(out, file, range->first);
    out += ", \"next\": ";
    // An empty range is an insertion, so "next" equals "start" and no text is replaced. A set
    // end_line means the range ends on another line, where `end` may well be smaller than `begin`.
    append_position(out, file, note.at.end > note.at.begin || note.at.end_line != 0 ? range->after : range->first);
    out += ", \"string\": ";
    append_json_string(out, note.replacement);
    out += "}]";
}

}  // namespace

void write_json_diagnostics(std::ostream& out, std::span<const CheckedProgram> programs) {
    std::string document = "[";
    bool first = true;
    for (const CheckedProgram& program : programs) {
        // File indices count within one program, so each program needs its own lines.
        FileLines lines(program.result, program.directory);
        for (const Diagnostic& diagnostic : program.result.diagnostics) {
            document += first ? "\n  " : ",\n  ";
            first = false;
            append_record(document, lines, severity_label(diagnostic.severity), diagnostic.text, diagnostic.at);
            document += ", \"children\": [";
            for (std::size_t i = 0; i < diagnostic.notes.size(); ++i) {
                const DiagnosticNote& note = diagnostic.notes[i];
                if (i > 0) document += ", ";
                append_record(document, lines, "note", note.text, note.at);
                append_fixit(document, lines, note);
                document += "}";
            }
            document += "], \"column-origin\": 1, \"escape-source\": false}";
        }
    }
    // `first` spans all programs, so it is still true only when none had a diagnostic; the
    // document is then "[]".
    document += first ? "]\n" : "\n]\n";
    out << document;
}

}  // namespace vorn
