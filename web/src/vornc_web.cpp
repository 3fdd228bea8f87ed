// The compiler's entry for the page and for node: the library in WebAssembly,
// its files in the module's own file system (an in-memory tree under /work in
// a browser), called from JavaScript through embind.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <optional>
#include <string>

#include "driver/check.h"
#include "driver/report_collector.h"
#include "driver/run.h"
#include "output/download_dump.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/path_names.h"
#include "platform/settings.h"
#include "reference/keyword_reference.h"

namespace {

using emscripten::val;

// The variables of a run: the properties of a JavaScript object, strings each.
vorn::platform::VariableLookup variables_of(const val& variables) {
    return [variables](const std::string& name) -> std::optional<std::string> {
        const val value = variables[name];
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        return value.as<std::string>();
    };
}

vorn::platform::Environment environment_of(const std::string& directory, const vorn::platform::VariableLookup& variables) {
    vorn::platform::Environment environment;
    environment.working_directory = vorn::platform::path_from_utf8(directory);
    environment.settings = vorn::platform::read_settings(variables, {}).settings;
    environment.start_time = vorn::platform::start_time(variables);
    return environment;
}

val location_of(const vorn::SourceLocation& at) {
    val location = val::object();
    location.set("file", at.file);
    location.set("line", at.line);
    location.set("begin", at.begin);
    location.set("end", at.end);
    location.set("endLine", at.end_line);
    return location;
}

const char* severity_name(vorn::Severity severity) {
    return severity == vorn::Severity::error ? "error" : severity == vorn::Severity::warning ? "warning" : "note";
}

// compile(directory, commandLine, variables): a run of vornc in `directory` with
// those environment variables (SOURCE_DATE_EPOCH, ZR6_IOEXP, ...), its files left
// there: {status, files, lines}, the exit status a program would give (0, or 255
// for an aborted run), and where each line of the prepared program came from
// (lines: file, line, file, line, ...; files: the names of the files the indices
// mean), which places the listing's lines, and so the instructions, in the user's files.
val compile(const std::string& directory, const std::string& command_line, const val& variables) {
    const vorn::platform::VariableLookup lookup = variables_of(variables);
    val result = val::object();
    if (auto problem = vorn::platform::source_date_epoch_problem(lookup)) {
        std::fputs(problem->c_str(), stderr);
        result.set("status", 255);
        return result;
    }
    const vorn::platform::Environment environment = environment_of(directory, lookup);
    const vorn::platform::Directory files(environment.working_directory);
    vorn::ReportCollector collector;
    result.set("status", vorn::run_in(command_line, environment, files, &collector) & 0xFF);
    val names = val::array();
    for (const std::string& name : collector.lines.files) names.call<void>("push", name);
    result.set("files", names);
    val lines = val::array();
    for (size_t n = 1; n <= collector.lines.line_count(); ++n) {
        const vorn::LineOrigin origin = collector.lines.origin(static_cast<int32_t>(n));
        lines.call<void>("push", origin.file);
        lines.call<void>("push", origin.line);
    }
    result.set("lines", lines);
    return result;
}

// dump(bytes): a download file as vorndump prints it ({dump, problems}).
val dump(const std::string& bytes) {
    const vorn::DownloadCheck checked = vorn::check_download(bytes);
    val result = val::object();
    result.set("dump", checked.dump);
    val problems = val::array();
    for (const vorn::DownloadProblem& problem : checked.problems) problems.call<void>("push", vorn::describe(problem));
    result.set("problems", problems);
    return result;
}

// check(directory, commandLine, variables, texts): vorn::check with the texts
// ({path: text}) shadowing the files; writes nothing.
val check(const std::string& directory, const std::string& command_line, const val& variables, const val& texts) {
    const vorn::platform::VariableLookup lookup = variables_of(variables);
    vorn::SourceOverlay overlay;
    const val paths = val::global("Object").call<val>("keys", texts);
    const int count = paths["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::string path = paths[i].as<std::string>();
        overlay[vorn::platform::path_from_utf8(path)] = texts[path].as<std::string>();
    }
    const vorn::CheckResult checked = vorn::check(command_line, environment_of(directory, lookup), overlay);

    val result = val::object();
    val files = val::array();
    for (const vorn::CheckedFile& file : checked.files) {
        val entry = val::object();
        entry.set("name", file.name);
        entry.set("path", vorn::platform::utf8_from_path(file.path, true));
        files.call<void>("push", entry);
    }
    result.set("files", files);
    val diagnostics = val::array();
    for (const vorn::Diagnostic& diagnostic : checked.diagnostics) {
        val entry = val::object();
        entry.set("severity", std::string(severity_name(diagnostic.severity)));
        entry.set("text", diagnostic.text);
        entry.set("at", location_of(diagnostic.at));
        val notes = val::array();
        for (const vorn::DiagnosticNote& note : diagnostic.notes) {
            val noted = val::object();
            noted.set("text", note.text);
            noted.set("at", location_of(note.at));
            noted.set("replacement", note.replacement);
            notes.call<void>("push", noted);
        }
        entry.set("notes", notes);
        diagnostics.call<void>("push", entry);
    }
    result.set("diagnostics", diagnostics);
    result.set("errors", checked.errors);
    result.set("warnings", checked.warnings);
    result.set("stopped", checked.stopped);
    return result;
}

// keywordReference(word): the reference entry of a keyword or alias, in any
// case; null for a word that is none.
val keyword_reference(const std::string& word) {
    const vorn::KeywordReference* reference = vorn::find_keyword_reference(word);
    if (!reference) return val::null();
    val entry = val::object();
    entry.set("keyword", std::string(reference->keyword));
    entry.set("aliases", std::string(reference->aliases));
    entry.set("kind", std::string(reference->kind));
    entry.set("signature", std::string(reference->signature));
    entry.set("summary", std::string(reference->summary));
    val arguments = val::array();
    for (const vorn::ArgumentReference& argument : reference->arguments) {
        val described = val::object();
        described.set("name", std::string(argument.name));
        described.set("form", std::string(argument.form));
        described.set("unit", std::string(argument.unit));
        described.set("range", std::string(argument.range));
        arguments.call<void>("push", described);
    }
    entry.set("arguments", arguments);
    entry.set("repeatedFrom", reference->repeated_from);
    entry.set("repeats", std::string(reference->repeats));
    entry.set("turboNote", std::string(reference->turbo_note));
    entry.set("plcNote", std::string(reference->plc_note));
    return entry;
}

}  // namespace

EMSCRIPTEN_BINDINGS(vornc) {
    emscripten::function("compile", &compile);
    emscripten::function("dump", &dump);
    emscripten::function("check", &check);
    emscripten::function("keywordReference", &keyword_reference);
}
