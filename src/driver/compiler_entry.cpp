/*
 * Runs one command line and turns a malformed date setting or exhausted memory into a complaint
 * and -1.
 */
#include "driver/compiler_entry.h"

#include <new>
#include <ostream>

#include "driver/run.h"
#include "platform/clock.h"
#include "platform/standard_streams.h"

namespace vorn {

int compile_command_line(std::string_view command_line, const platform::Environment& environment,
                         const platform::VariableLookup& variables) {
    std::ostream& complaints = environment.standard_error ? *environment.standard_error : platform::standard_error_stream();
    // Tested before run, so a malformed date ends the call before anything is compiled.
    if (auto problem = platform::source_date_epoch_problem(variables)) {
        complaints << *problem << std::flush;
        return -1;
    }
    try {
        return run(command_line, environment);
    } catch (const std::bad_alloc&) {
        // Only bad_alloc is caught; other exceptions pass to the caller.
        complaints << "vornc: out of memory\n" << std::flush;
        return -1;
    }
}

}  // namespace vorn
