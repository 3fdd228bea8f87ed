/*
 * Prints collected diagnostics in the style of gcc and clang: place, kind and message, then the
 * source line with a caret and tildes under the span. Notes follow their diagnostic in the same
 * form, and a line of totals may close the output. The printer asks a shared cache for source
 * lines, and the caret line and the echoed line expand TABs by the same rule, which keeps them
 * aligned.
 */
#include "driver/terminal_report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {
namespace {

constexpr std::string_view compiler_name = "vornc";
constexpr int tab_width = 8;

// The colours gcc and clang use.
constexpr std::string_view bold = "\033[1m";
constexpr std::string_view red = "\033[1;31m";
constexpr std::string_view magenta = "\033[1;35m";
constexpr std::string_view cyan = "\033[1;36m";
constexpr std::string_view green = "\033[1;32m";
constexpr std::string_view reset = "\033[0m";

std::string_view label(Severity severity) {
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::fatal: return "fatal error";
    }
    // Reached only by a value outside the enumerators.
    return "error";
}

// The lines of the result's files, read when first needed.
class FileLines {
public:
    // One slot for each file, empty until its text is read. The result and the directory are held
    // by reference and must outlive this object.
    FileLines(const CheckResult& result, const platform::Directory& directory)
        : result_(result), directory_(directory), texts_(result.files.size()) {}

    // Lines count from 1. The view points into the cached text, which stays put because the slots
    // are never resized or read again; a line past the end of the text gives nullopt.
    std::optional<std::string_view> line(int32_t file, int32_t line_number) {
        if (file < 0 || static_cast<std::size_t>(file) >= texts_.size() || line_number < 1) return std::nullopt;
        auto& text = texts_[static_cast<std::size_t>(file)];
        // A failed read is stored as empty text, so the file is not tried again for the next
        // diagnostic.
        if (!text) text = directory_.read_text(result_.files[static_cast<std::size_t>(file)].name).value_or("");
        std::string_view rest = *text;
        for (int32_t n = 1; n < line_number; ++n) {
            const std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) return std::nullopt;
            rest.remove_prefix(end + 1);
        }
        // On a last line without a newline, find gives npos and substr takes all that is left.
        return rest.substr(0, rest.find('\n'));
    }

private:
    const CheckResult& result_;
    const platform::Directory& directory_;
    std::vector<std::optional<std::string>> texts_;
};

// The display column (from 0) of a byte: TABs out to the next multiple of 8, as the listing shows them.
int32_t display_column(std::string_view line, int32_t byte) {
    // For "a", TAB, "b" and byte 2: the letter makes 1, the TAB adds 8 - 1 % 8 = 7, so "b" stands
    // in column 8.
    int32_t shown = 0;
    for (int32_t i = 0; i < byte && static_cast<std::size_t>(i) < line.size(); ++i)
        shown = line[static_cast<std::size_t>(i)] == '\t' ? shown + tab_width - shown % tab_width : shown + 1;
    // A place beyond the line's end counts one column for each missing byte: byte 5 of a 3-byte
    // line is column 5.
    if (static_cast<std::size_t>(byte) > line.size()) shown += byte - static_cast<int32_t>(line.size());
    return shown;
}

// The line with TABs expanded and control characters shown as "?", so that none reaches the terminal.
std::string displayed(std::string_view line) {
    // The text built so far doubles as the column count, so each byte must add exactly one
    // character unless it is a TAB; this matches display_column.
    std::string shown;
    shown.reserve(line.size());
    for (char c : line) {
        if (c == '\t')
            shown.append(static_cast<std::size_t>(tab_width) - shown.size() % tab_width, ' ');
        else
            shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    }
    return shown;
}

class Printer {
public:
    Printer(std::ostream& out, const CheckResult& result, FileLines& lines, bool colour)
        : out_(out), result_(result), lines_(lines), colour_(colour) {}

    void print(const SourceLocation& at, std::string_view kind, std::string_view kind_colour, std::string_view text) {
        const std::optional<std::string_view> line = lines_.line(at.file, at.line);
        paint(bold);
        out_ << file_name(at.file);
        // Printed columns start at 1, hence the + 1. When the line cannot be fetched, the byte
        // offset stands in for the display column; a location without a line number prints the
        // file name alone.
        if (at.line > 0) out_ << ':' << at.line << ':' << (line ? display_column(*line, at.begin) : at.begin) + 1;
        out_ << ':';
        paint(reset);
        out_ << ' ';
        paint(kind_colour);
        out_ << kind << ':';
        paint(reset);
        out_ << ' ';
        paint(bold);
        out_ << text;
        paint(reset);
        out_ << '\n';
        if (!line) return;
        const int32_t first = display_column(*line, at.begin);
        // Only a span with end_line 0 and a positive length is underlined in full; others get the
        // bare caret. Bytes 4 to 9 without TABs give first 4 and last 9: the caret and 9 - 4 - 1 =
        // 4 tildes.
        const int32_t last = at.end_line == 0 && at.end > at.begin ? display_column(*line, at.end) : first + 1;
        out_ << displayed(*line) << '\n' << std::string(static_cast<std::size_t>(first), ' ');
        paint(green);
        // The count is kept from going below zero, since a negative one would become a huge
        // size_t.
        out_ << '^' << std::string(static_cast<std::size_t>(std::max(0, last - first - 1)), '~');
        paint(reset);
        out_ << '\n';
    }

    // An index outside the result's files, such as -1, yields the compiler's own name.
    std::string_view file_name(int32_t file) const {
        if (file >= 0 && static_cast<std::size_t>(file) < result_.files.size())
            return result_.files[static_cast<std::size_t>(file)].name;
        return compiler_name;
    }

private:
    // With colour off no escape sequence is written, and the text is otherwise the same.
    void paint(std::string_view code) {
        if (colour_) out_ << code;
    }

    std::ostream& out_;
    const CheckResult& result_;
    FileLines& lines_;
    bool colour_;
};

}  // namespace

void print_diagnostics(std::ostream& out, const CheckResult& result, const platform::Directory& directory,
                       TerminalStyle style) {
    // One cache serves all diagnostics and notes, and the printer keeps a reference to it, so it
    // is declared first.
    FileLines lines(result, directory);
    Printer printer(out, result, lines, style.colour);
    for (const Diagnostic& diagnostic : result.diagnostics) {
        printer.print(diagnostic.at, label(diagnostic.severity),
                      diagnostic.severity == Severity::warning ? magenta : red, diagnostic.text);
        for (const DiagnosticNote& note : diagnostic.notes) printer.print(note.at, "note", cyan, note.text);
    }
    // The totals go under the first file's name, or the compiler's when no file was recorded. One
    // error and two warnings read "1 error, 2 warnings".
    if (style.summary)
        out << printer.file_name(result.files.empty() ? -1 : 0) << ": " << result.errors
            << (result.errors == 1 ? " error, " : " errors, ") << result.warnings
            << (result.warnings == 1 ? " warning" : " warnings") << '\n';
}

}  // namespace vorn
