// What a run takes from outside: its directory, the settings, the clock and
// where its diagnostics and complaints are shown besides its files.
#pragma once

#include <ctime>
#include <filesystem>
#include <ostream>

#include "platform/files.h"
#include "platform/settings.h"

namespace vorn::platform {

struct Environment {
    std::filesystem::path working_directory;
    Settings settings;
    std::tm start_time{};
    std::ostream* terminal_diagnostics = nullptr;  // standard error when they are on; null when off
    bool terminal_colour = false;                  // they may be coloured: a terminal, and NO_COLOR unset
    // Where the run says what kept it from its files (a write that failed, the
    // system's reason); null: the process's standard error.
    std::ostream* standard_error = nullptr;
    WriteFault* write_fault = nullptr;  // for tests: a step on an output file that fails
};

// The environment variables of this process.
VariableLookup process_variables();

// The settings of this process, from its environment variables and the registry,
// with the warnings on their values for the program to print.
SettingsReading process_settings();

// The environment of this process: current directory, environment variables,
// clock, and standard error for the diagnostics when it is a terminal or
// VORNC_DIAGNOSTICS asks for them.
Environment process_environment();

}  // namespace vorn::platform
