#include "driver/check_command.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>

#include "driver/report_collector.h"
#include "driver/run.h"
#include "driver/terminal_report.h"

namespace vorn {

int check_command(std::span<const std::string> arguments, const platform::Environment& environment,
                  std::istream& standard_input, std::ostream& diagnostics) {
    std::string switches;
    std::vector<std::string> programs;
    for (const std::string& word : arguments) {
        if (word.starts_with('/'))
            switches += " " + word;
        else
            programs.push_back(word);
    }
    if (programs.empty()) {
        diagnostics << "vornc: --check needs the name of a program (or - for standard input)\n";
        return 2;
    }
    platform::SourceOverlay overlay;
    if (std::find(programs.begin(), programs.end(), "-") != programs.end())
        overlay[standard_input_name].assign(std::istreambuf_iterator<char>(standard_input), {});

    platform::Environment quiet = environment;
    quiet.terminal_diagnostics = nullptr;
    const platform::Directory directory = platform::Directory::read_only(environment.working_directory, overlay);
    int status = 0;
    for (const std::string& program : programs) {
        ReportCollector collector;
        run_in((program == "-" ? std::string(standard_input_name) : program) + switches, quiet, directory, &collector);
        const CheckResult result = collector.result(directory);
        print_diagnostics(diagnostics, result, directory,
                          {.colour = environment.terminal_colour, .summary = collector.summary_reached()});
        status = std::max(status, result.stopped ? 2 : result.errors > 0 ? 1 : 0);
    }
    return status;
}

}  // namespace vorn
