/*
 * Turns the diagnostics of a set of checked programs into one SARIF 2.1.0 document holding a
 * single run. The JSON is assembled by hand in one string: the helpers append their piece to it,
 * the rule table goes in before the results, and the finished text reaches the stream in one
 * write. Results point back into the rule table by position, so the two must agree on numbering.
 * File names and line positions come from a line reader made anew for each program.
 */
#include <string>

#include "driver/diagnostic_documents.h"
#include "driver/file_lines.h"
#include "driver/json_text.h"
#include "driver/release.h"
#include "output/message_explanations.h"
#include "platform/path_names.h"

namespace vorn {

namespace {

constexpr std::string_view schema_uri = "https://json.schemastore.org/sarif-2.1.0.json";

// A file's name as a URI reference: relative names stay relative (code
// scanning resolves them from the checkout), absolute ones become file URIs;
// "/" between the parts on every platform, every byte but the unreserved ones
// and "/" percent-encoded.
std::string file_uri(std::string_view name) {
    const std::filesystem::path path = platform::path_from_utf8(name);
    std::string generic = platform::utf8_from_path(path, true);
    std::string uri;
    if (path.is_absolute()) uri = generic.starts_with('/') ? "file://" : "file:///";
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char byte : generic) {
        // Unsigned, since a byte above 127 could be negative as a plain char and would then index
        // outside hex below.
        const auto c = static_cast<unsigned char>(byte);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        // A drive letter's colon stays as it is in a file URI ("file:///C:/...").
        if (unreserved || (c == ':' && path.is_absolute() && uri.size() == 9)) {
            uri += byte;
        } else {
            // A blank, 0x20, comes out as "%20".
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Appends a member whose value is an object with a single "text". The text is escaped, but the key
// is written as it stands, so it must hold nothing that JSON would need escaped.
void append_text_object(std::string& out, std::string_view key, std::string_view text) {
    out += '"';
    out += key;
    out += "\": {\"text\": ";
    append_json_string(out, text);
    out += '}';
}

// The message's name as a SARIF rule name: "INVALID_M" becomes "InvalidM".
std::string rule_name(Message message) {
    std::string name;
    bool word_start = true;
    for (const char c : message_identifier(message)) {
        if (c == '_') {
            word_start = true;
            continue;
        }
        // Adding 32 turns an ASCII capital into its small letter. Digits pass unchanged but still
        // end the word start, so a capital after one is lowered.
        name += word_start || c < 'A' || c > 'Z' ? c : static_cast<char>(c + 32);
        word_start = false;
    }
    return name;
}

// Strips blanks alone, not TABs; a text of nothing but blanks comes back empty, which append_rules
// relies on to put its substitute text in.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every numbered message but "No error", in number order: a rule's index is its number less one.
void append_rules(std::string& out) {
    out += "\"rules\": [";
    // Number 0 is left out, so message 1 lands at index 0; append_result computes ruleIndex from
    // this order, and skipping or reordering an entry here would make results name the wrong rule.
    for (int number = 1; number < message_count(); ++number) {
        const auto message = static_cast<Message>(number);
        out += number > 1 ? ",\n        " : "\n        ";
        out += "{\"id\": \"" + message_code(message) + "\", \"name\": \"" + rule_name(message) + "\", ";
        const std::string_view text = trimmed(message_text(message));
        append_text_object(out, "shortDescription", text.empty() ? std::string_view("(a warning without text)") : text);
        out += ", ";
        append_text_object(out, "fullDescription", message_explanation(message).meaning);
        out += ", ";
        append_text_object(out, "help", explanation_help(message));
        out += ", \"defaultConfiguration\": {\"level\": \"";
        out += message_is_warning(message) ? "warning" : "error";
        out += "\"}}";
    }
    out += "\n      ]";
}

void append_physical_location(std::string& out, FileLines& lines, const SourceLocation& at) {
    out += "\"physicalLocation\": {\"artifactLocation\": {\"uri\": ";
    append_json_string(out, file_uri(lines.file_name(at.file)));
    out += '}';
    // Without a range to show, the location names just the file and has no region.
    if (const std::optional<ShownRange> range = shown_range(lines, at)) {
        out += ", \"region\": {\"startLine\": " + std::to_string(range->first.line) +
               ", \"startColumn\": " + std::to_string(range->first.column);
        // SARIF takes a missing endLine to equal startLine, so it is written only for a range over
        // several lines. The end column is the one after the last character, as the format counts
        // it.
        if (range->after.line != range->first.line) out += ", \"endLine\": " + std::to_string(range->after.line);
        out += ", \"endColumn\": " + std::to_string(range->after.column) + '}';
    }
    out += '}';
}

void append_result(std::string& out, FileLines& lines, const Diagnostic& diagnostic) {
    out += '{';
    // NO_ERROR has no entry in the rule table, so such a result carries neither ruleId nor
    // ruleIndex.
    if (diagnostic.message != Message::NO_ERROR) {
        const int number = static_cast<int>(diagnostic.message);
        out += "\"ruleId\": \"" + message_code(diagnostic.message) + "\", \"ruleIndex\": " +
               std::to_string(number - 1) + ", ";
    }
    out += "\"level\": \"";
    // The level comes from this diagnostic's own severity, not from the rule's default level.
    out += diagnostic.severity == Severity::warning ? "warning" : "error";
    out += "\", ";
    append_text_object(out, "message", diagnostic.text);
    out += ", \"locations\": [";
    // A negative file index means no place in a file; the locations array is then left empty.
    if (diagnostic.at.file >= 0) {
        out += '{';
        append_physical_location(out, lines, diagnostic.at);
        out += '}';
    }
    out += ']';
    bool first = true;
    int id = 0;
    for (const DiagnosticNote& note : diagnostic.notes) {
        // Notes without a file are dropped before an id is taken, so the ids written run 0, 1, 2
        // without gaps. The array is opened by the first note kept, and closed below only if there
        // was one.
        if (note.at.file < 0) continue;
        out += first ? ", \"relatedLocations\": [" : ", ";
        first = false;
        out += "{\"id\": " + std::to_string(id++) + ", ";
        append_physical_location(out, lines, note.at);
        out += ", ";
        append_text_object(out, "message", note.text);
        out += '}';
    }
    if (!first) out += ']';
    out += '}';
}

}  // namespace

void write_sarif_log(std::ostream& out, std::span<const CheckedProgram> programs) {
    std::string log = "{\n  \"$schema\": \"";
    log += schema_uri;
    log += "\",\n  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"vornc\", "
           "\"version\": ";
    append_json_string(log, release_version());
    log += ",\n      ";
    append_rules(log);
    log += "\n    }},\n    \"results\": [";
    bool first = true;
    for (const CheckedProgram& program : programs) {
        // File indices in a diagnostic belong to its own program's result, so the reader can't be
        // shared between programs.
        FileLines lines(program.result, program.directory);
        for (const Diagnostic& diagnostic : program.result.diagnostics) {
            log += first ? "\n      " : ",\n      ";
            first = false;
            append_result(log, lines, diagnostic);
        }
    }
    // With no results the array closes on the line it opened, giving "[]".
    log += first ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n";
    out << log;
}

}  // namespace vorn
