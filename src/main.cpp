// vornc: compiles a VORN program into the controller's download file; the
// console program, for terminals, make and CI.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "driver/check_command.h"
#include "driver/command_help.h"
#include "driver/compiler_entry.h"
#include "driver/explain_command.h"
#include "driver/format_command.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/process_tuning.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = vorn::platform::command_arguments(argc, argv);
    if (!arguments.empty()) {
        if (auto help = vorn::command_help(arguments[0])) {
            const bool printed = std::fputs(help->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
            return printed ? 0 : 1;
        }
        // An explanation reads no setting: a setting it would refuse does not hide it.
        if (arguments[0] == "--explain") {
            return vorn::explain_command(std::span(arguments).subspan(1), vorn::platform::standard_output_stream(),
                                         vorn::platform::standard_error_stream());
        }
        for (const std::string& line : vorn::platform::process_settings().warnings) std::fputs(line.c_str(), stderr);
    }
    vorn::platform::Environment environment = vorn::platform::process_environment();
    // A check reads and compiles the program as a run does: its process is tuned alike.
    vorn::platform::tune_compiler_process(environment);
    const bool checking = !arguments.empty() && arguments[0] == "--check";
    const bool formatting = !arguments.empty() && arguments[0] == "--format";
    if (!formatting) {
        if (const auto setting = vorn::platform::unknown_diagnostics_setting()) {
            std::fprintf(stderr, "vornc: VORNC_DIAGNOSTICS=%s names no diagnostics format (gcc, json, sarif or off)\n",
                         setting->c_str());
            return 2;
        }
    }
    if (checking) {
        return vorn::check_command(std::span(arguments).subspan(1), environment,
                                   vorn::platform::standard_input_stream(), vorn::platform::standard_output_stream(),
                                   vorn::platform::standard_error_stream());
    }
    if (formatting) {
        // A layout keeps every byte: CR LF and Ctrl-Z pass through standard input and output untouched.
        vorn::platform::use_binary_standard_streams();
        return vorn::format_command(std::span(arguments).subspan(1), environment,
                                    vorn::platform::standard_input_stream(), vorn::platform::standard_output_stream(),
                                    vorn::platform::standard_error_stream());
    }
    // A compile run's text goes to the driver whole, which splits it by its own rules.
    const int status = vorn::compile_command_line(vorn::platform::command_line_text(argc, argv), environment,
                                                  vorn::platform::process_variables());
    return vorn::platform::exit_status_of(status);
}
