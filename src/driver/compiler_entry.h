// A compiler program's run of one command line, shared by vornc and vorncw.
#pragma once

#include <string_view>

#include "platform/environment.h"
#include "platform/settings.h"

namespace vorn {

// Compiles what the command-line text names, as `run` does, after refusing a
// malformed SOURCE_DATE_EPOCH (as the reproducible-builds convention asks)
// among `variables`; running out of memory aborts the run. Complaints go to
// the environment's standard error. Returns 0, or -1 for an aborted run.
int compile_command_line(std::string_view command_line, const platform::Environment& environment,
                         const platform::VariableLookup& variables);

}  // namespace vorn
