#include "driver/check_command.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/report_collector.h"
#include "driver/run.h"
#include "driver/diagnostic_documents.h"
#include "driver/terminal_report.h"
#include "output/file_names.h"
#include "platform/path_names.h"

namespace vorn {

namespace {

// A word starting with "/" is a switch unless it names a program as a run
// would read it ("/abs/prog" is /abs/prog.HLL); a known switch is one always.
bool is_switch(const std::string& word, const platform::Directory& directory) {
    if (!word.starts_with('/')) return false;
    if (is_known_switch(word)) return true;
    const std::optional<FileNames> names = derive_file_names(word);
    return !names || !directory.locate(names->source, true);
}

// The driver cuts its command line at blanks, commas, TABs and line ends.
bool cut_by_the_driver(std::string_view name) { return name.find_first_of(" ,\t\n") != std::string_view::npos; }

// Where the program stands, when its folder's name is one the driver would cut:
// the folder as the user wrote it (up to its last "/" or "\\") and the
// program's own name.
struct ProgramInItsFolder {
    std::string folder, name;
};
std::optional<ProgramInItsFolder> program_in_its_folder(const std::string& program) {
    if (!cut_by_the_driver(program)) return std::nullopt;
    const std::size_t last = program.find_last_of("/\\");
    if (last == std::string::npos) return ProgramInItsFolder{{}, program};
    return ProgramInItsFolder{program.substr(0, last + 1), program.substr(last + 1)};
}

// The format a "-fdiagnostics-format=NAME" (or "--diagnostics-format=NAME") word asks for.
struct FormatOption {
    bool given = false;
    std::optional<platform::DiagnosticsFormat> format;  // null: a name of no format
    std::string name;
};
FormatOption format_option(std::string_view word) {
    for (const std::string_view option : {"-fdiagnostics-format=", "--diagnostics-format="})
        if (word.starts_with(option)) {
            const std::string_view name = word.substr(option.size());
            return {true, platform::diagnostics_format_named(name), std::string(name)};
        }
    return {};
}

}  // namespace

int check_command(std::span<const std::string> arguments, const platform::Environment& environment,
                  std::istream& standard_input, std::ostream& standard_output, std::ostream& diagnostics) {
    platform::SourceOverlay overlay;
    if (std::find(arguments.begin(), arguments.end(), "-") != arguments.end())
        overlay[standard_input_name].assign(std::istreambuf_iterator<char>(standard_input), {});
    // A large program's prepared text waits in a scratch file of no name, as a
    // run's waits in its temporary source file, rather than in memory.
    platform::Directory directory = platform::Directory::read_only(environment.working_directory, overlay);
    directory.store_texts_in_scratch_files();

    platform::DiagnosticsFormat format = environment.diagnostics_format;
    std::string switches;
    std::vector<std::string> programs;
    for (const std::string& word : arguments) {
        if (const FormatOption option = format_option(word); option.given) {
            if (!option.format) {
                diagnostics << "vornc: unknown diagnostics format '" << option.name
                            << "' (the formats are text, json and sarif)\n";
                return 2;
            }
            format = *option.format;
        } else if (is_switch(word, directory))
            switches += " " + word;
        else
            programs.push_back(word);
    }
    if (programs.empty()) {
        diagnostics << "vornc: --check needs the name of a program (or - for standard input)\n";
        return 2;
    }

    platform::Environment quiet = environment;
    quiet.terminal_diagnostics = nullptr;
    const bool text = format == platform::DiagnosticsFormat::text;
    // JSON and SARIF are one document for all the programs, written when the last is checked.
    std::vector<CheckResult> results;
    std::vector<platform::Directory> directories;
    results.reserve(programs.size());
    directories.reserve(programs.size());
    int status = 0;
    for (const std::string& program : programs) {
        // A program whose folder's name holds a blank is checked from its folder,
        // as a front end starts the compiler there; its files keep the names the
        // user gave them.
        const std::optional<ProgramInItsFolder> in_folder = program_in_its_folder(program);
        if (in_folder && cut_by_the_driver(in_folder->name)) {
            diagnostics << "vornc: cannot check " << program
                        << ": the compiler takes no program whose own name holds a blank, a comma or a TAB\n";
            status = 2;
            continue;
        }
        platform::Directory folder_directory =
            in_folder ? platform::Directory::read_only(directory.path_of(in_folder->folder), overlay) : directory;
        folder_directory.store_texts_in_scratch_files();
        ReportCollector collector(CollectedPositions::reports_only);
        const std::string name = in_folder ? in_folder->name : program == "-" ? standard_input_name : program;
        run_in(name + switches, quiet, folder_directory, &collector);
        CheckResult result = collector.result(folder_directory);
        if (in_folder)
            for (CheckedFile& file : result.files)
                if (!platform::path_from_utf8(file.name).is_absolute()) file.name = in_folder->folder + file.name;
        status = std::max(status, result.stopped ? 2 : result.errors > 0 ? 1 : 0);
        if (text) {
            print_diagnostics(diagnostics, result, directory,
                              {.colour = environment.terminal_colour, .summary = collector.summary_reached()});
        } else {
            results.push_back(std::move(result));
            directories.push_back(directory);
        }
    }
    if (!text) {
        std::vector<CheckedProgram> checked;
        for (std::size_t i = 0; i < results.size(); ++i) checked.push_back({results[i], directories[i]});
        write_diagnostics(standard_output, checked, format, {});
        if (!standard_output.flush()) return 2;
    }
    // Diagnostics nobody could read are no check that passed.
    return diagnostics.flush() ? status : 2;
}

}  // namespace vorn
