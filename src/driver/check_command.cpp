#include "driver/check_command.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "driver/report_collector.h"
#include "driver/run.h"
#include "driver/terminal_report.h"
#include "output/file_names.h"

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

}  // namespace

int check_command(std::span<const std::string> arguments, const platform::Environment& environment,
                  std::istream& standard_input, std::ostream& diagnostics) {
    platform::SourceOverlay overlay;
    if (std::ranges::find(arguments, "-") != arguments.end())
        overlay[standard_input_name].assign(std::istreambuf_iterator<char>(standard_input), {});
    const platform::Directory directory = platform::Directory::read_only(environment.working_directory, overlay);

    std::string switches;
    std::vector<std::string> programs;
    for (const std::string& word : arguments) {
        if (is_switch(word, directory))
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
    int status = 0;
    for (const std::string& program : programs) {
        ReportCollector collector;
        run_in((program == "-" ? std::string(standard_input_name) : program) + switches, quiet, directory, &collector);
        const CheckResult result = collector.result(directory);
        print_diagnostics(diagnostics, result, directory,
                          {.colour = environment.terminal_colour, .summary = collector.summary_reached()});
        status = std::max(status, result.stopped ? 2 : result.errors > 0 ? 1 : 0);
    }
    // Diagnostics nobody could read are no check that passed.
    return diagnostics.flush() ? status : 2;
}

}  // namespace vorn
