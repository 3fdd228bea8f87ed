/*
 * Writes a check result to a stream as compilers print theirs. Each diagnostic gives its include
 * chain, its place with the source line and a caret, and then its notes in the same form; a count
 * of errors and warnings closes the output when the style asks for it. One printer serves the
 * whole result, because it remembers the last include chain and must see the diagnostics in order.
 */
#include "driver/terminal_report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/file_lines.h"

namespace vorn {
namespace {

// The colours gcc and clang use.
constexpr std::string_view bold = "\033[1m";
constexpr std::string_view red = "\033[1;31m";
constexpr std::string_view magenta = "\033[1;35m";
constexpr std::string_view cyan = "\033[1;36m";
constexpr std::string_view green = "\033[1;32m";
constexpr std::string_view reset = "\033[0m";

// The line with TABs expanded and control characters shown as "?", so that none reaches the terminal.
std::string displayed(std::string_view line) {
    std::string shown;
    shown.reserve(line.size());
    for (char c : line) {
        // A TAB fills up to the next multiple of tab_width, or adds a full tab_width when already
        // on one. Were the width 8, a TAB after three characters would become 5 blanks.
        if (c == '\t')
            shown.append(static_cast<std::size_t>(tab_width) - shown.size() % tab_width, ' ');
        else
            shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    }
    return shown;
}

class Printer {
public:
    Printer(std::ostream& out, FileLines& lines, bool colour) : out_(out), lines_(lines), colour_(colour) {}

    // GCC's "In file included from A:1,\n                 from B:2:" before a place in an include file,
    // once for a run of reports in the same one.
    void print_include_chain(const std::vector<SourceLocation>& chain) {
        // An empty chain is remembered too, so after a report outside the include files the same
        // chain is printed again.
        if (chain == last_chain_) return;
        last_chain_ = chain;
        for (std::size_t i = 0; i < chain.size(); ++i)
            out_ << (i == 0 ? "In file included from " : "                 from ") << lines_.file_name(chain[i].file)
                 << ':' << chain[i].line << (i + 1 == chain.size() ? ":\n" : ",\n");
    }

    // The place's line with its caret and, for a suggested replacement, the text under it as GCC's fix-it line.
    void print(const SourceLocation& at, std::string_view kind, std::string_view kind_colour, std::string_view text,
               std::string_view replacement = {}) {
        const std::optional<std::string_view> line = lines_.line(at.file, at.line);
        paint(bold);
        out_ << lines_.file_name(at.file);
        // `begin` counts from 0, the printed column from 1. Without the line's text its TABs
        // cannot be measured, so the plain offset is used. A place with no line number shows the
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
        // An empty range, or one with an end line set, gets the caret alone. A range shown from
        // column 4 to column 9 gets the caret and four "~", since 9 - 4 - 1 is 4.
        const int32_t last = at.end_line == 0 && at.end > at.begin ? display_column(*line, at.end) : first + 1;
        out_ << displayed(*line) << '\n' << std::string(static_cast<std::size_t>(first), ' ');
        paint(green);
        out_ << '^' << std::string(static_cast<std::size_t>(std::max(0, last - first - 1)), '~');
        paint(reset);
        out_ << '\n';
        if (replacement.empty()) return;
        out_ << std::string(static_cast<std::size_t>(first), ' ');
        paint(green);
        out_ << displayed(replacement);
        paint(reset);
        out_ << '\n';
    }

private:
    // Every colour code goes through here, so without colour the text is the same with no escape
    // codes in it.
    void paint(std::string_view code) {
        if (colour_) out_ << code;
    }

    std::ostream& out_;
    FileLines& lines_;
    bool colour_;
    std::vector<SourceLocation> last_chain_;
};

}  // namespace

void print_diagnostics(std::ostream& out, const CheckResult& result, const platform::Directory& directory,
                       TerminalStyle style) {
    FileLines lines(result, directory);
    Printer printer(out, lines, style.colour);
    for (const Diagnostic& diagnostic : result.diagnostics) {
        printer.print_include_chain(diagnostic.included_from);
        printer.print(diagnostic.at, severity_label(diagnostic.severity),
                      diagnostic.severity == Severity::warning ? magenta : red, diagnostic.text);
        for (const DiagnosticNote& note : diagnostic.notes) printer.print(note.at, "note", cyan, note.text, note.replacement);
    }
    if (style.summary)
        out << lines.file_name(result.files.empty() ? -1 : 0) << ": " << result.errors
            << (result.errors == 1 ? " error, " : " errors, ") << result.warnings
            << (result.warnings == 1 ? " warning" : " warnings") << '\n';
}

}  // namespace vorn
