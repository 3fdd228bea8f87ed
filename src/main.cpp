// vornc: compiles a VORN program into the controller's download file.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "driver/check_command.h"
#include "driver/command_help.h"
#include "driver/run.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/memory.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        if (auto help = vorn::command_help(argv[1])) {
            const bool printed = std::fputs(help->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
            return printed ? 0 : 1;
        }
        for (const std::string& line : vorn::platform::process_settings().warnings) std::fputs(line.c_str(), stderr);
        if (std::strcmp(argv[1], "--check") == 0) {
            const std::vector<std::string> arguments(argv + 2, argv + argc);
            return vorn::check_command(arguments, vorn::platform::process_environment(),
                                       vorn::platform::standard_input_stream(),
                                       vorn::platform::standard_error_stream());
        }
    }
    // A malformed SOURCE_DATE_EPOCH is refused rather than guessed at, as the
    // reproducible-builds convention asks.
    if (auto problem = vorn::platform::source_date_epoch_problem(vorn::platform::process_variables())) {
        std::fputs(problem->c_str(), stderr);
        return 255;
    }
    // A file that reaches the size limit fails its write, which aborts the run
    // in order, instead of the signal killing it mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    vorn::platform::keep_freed_memory_for_reuse();
    vorn::platform::start_heap_on_large_pages();
    try {
        std::string command_line;
        for (int i = 1; i < argc; ++i) {
            if (i > 1) command_line += ' ';
            command_line += argv[i];
        }
        return vorn::run(command_line, vorn::platform::process_environment()) & 0xFF;
    } catch (const std::bad_alloc&) {
        std::fputs("vornc: out of memory\n", stderr);
        return 255;
    }
}
