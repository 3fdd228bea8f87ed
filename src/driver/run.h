// One run of the compiler: command line in, files out, exit status back.
#pragma once

#include <string_view>

#include "compile/options.h"
#include "platform/environment.h"

namespace vorn {

// Compiles the program the command line names, in the environment's directory.
// Returns 0 for a completed or early-ended run, -1 for an aborted one.
int run(std::string_view command_line, const platform::Environment& environment, Strategy strategy = {});

}  // namespace vorn
