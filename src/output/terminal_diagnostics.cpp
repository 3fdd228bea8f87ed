#include "output/terminal_diagnostics.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::string_view compiler_name = "vornc";
constexpr std::string_view stop_marker = "ERROR: ";
constexpr std::string_view continuation_indent = "       ";

std::string_view label(Severity severity) {
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::fatal: return "fatal error";
    }
    return "error";
}

// The line as the scanner counted its columns: TABs out to the next multiple
// of 8, and control characters shown as "?" so that none reaches the terminal.
std::string displayed(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    std::string shown;
    shown.reserve(line.size());
    for (char c : line) {
        if (c == '\t')
            shown.append(8 - shown.size() % 8, ' ');
        else
            shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    }
    return shown;
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
}

}  // namespace

std::string_view plain_text(std::string_view text) {
    text = trimmed(text);
    if (text.ends_with('.')) text.remove_suffix(1);
    return text;
}

std::string_view TerminalDiagnostics::program_name() const {
    return lines_.files.empty() ? compiler_name : std::string_view(lines_.files.front());
}

// The caret stands under the last character before the look-ahead, as in the listing.
void TerminalDiagnostics::report(Severity severity, std::string_view text, const SourcePosition& at) {
    const LineOrigin origin = lines_.origin(at.line_number);
    const int32_t column = std::max(1, at.column - 1);
    out_ << (static_cast<std::size_t>(origin.file) < lines_.files.size() ? lines_.files[origin.file]
                                                                         : program_name());
    if (origin.line > 0) out_ << ':' << origin.line << ':' << column;
    out_ << ": " << label(severity) << ": " << text << '\n'
         << displayed(at.line) << '\n'
         << std::string(static_cast<std::size_t>(column - 1), ' ') << "^\n";
}

void TerminalDiagnostics::report(Severity severity, std::string_view text) {
    out_ << program_name() << ": " << label(severity) << ": " << text << '\n';
}

// The message is the line holding "ERROR: ", with the indented lines that go on
// with its sentence (they start with no capital letter); what follows them
// (usage, format help) is for the log only.
void TerminalDiagnostics::report_stop(std::string_view log_text) {
    std::size_t marker = log_text.find(stop_marker);
    if (marker == std::string_view::npos) return;
    std::string message;
    std::size_t at = marker + stop_marker.size();
    for (bool first = true;; first = false) {
        std::size_t end = std::min(log_text.find('\n', at), log_text.size());
        std::string_view line = log_text.substr(at, end - at);
        if (!first) {
            std::string_view rest = trimmed(line);
            if (!line.starts_with(continuation_indent) || rest.empty() || (rest[0] >= 'A' && rest[0] <= 'Z')) break;
            line = rest;
            message += ' ';
        }
        message += trimmed(line);
        if (end == log_text.size()) break;
        at = end + 1;
    }
    while (!message.empty() && (message.back() == '!' || message.back() == '.' || message.back() == ' '))
        message.pop_back();
    report(Severity::fatal, message);
}

void TerminalDiagnostics::summary(int32_t errors, int32_t warnings) {
    out_ << program_name() << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
         << (warnings == 1 ? " warning" : " warnings") << '\n';
}

}  // namespace vorn
