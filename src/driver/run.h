// One run of the compiler: command line in, files out, exit status back.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/environment.h"
#include "platform/files.h"

namespace vorn {

class ReportCollector;

// Compiles the program the command line names, in the environment's directory.
// Returns 0 for a completed or early-ended run, -1 for an aborted one. The
// diagnostics also go to the environment's terminal stream when it has one.
int run(std::string_view command_line, const platform::Environment& environment);

// The same run with its files read and written through `directory`, handing
// every report to `collector` when there is one (null: nobody reads them, and
// the run keeps no map of the user's text).
int run_in(std::string_view command_line, const platform::Environment& environment,
           const platform::Directory& directory, ReportCollector* collector);

// The size of a source from which pass 1 runs on a thread beside the text
// passes where they run together over its lines (Environment::work_beside):
// below it, the thread's start and the waits for its text cost about what the
// overlap saves (measured on programs of 1000 to 6000 lines).
inline constexpr std::size_t pass_1_beside_from = std::size_t{192} << 10;

// Whether a word after the source name is a switch the compiler knows ("/turbo", in any case).
bool is_known_switch(std::string_view word);

}  // namespace vorn
