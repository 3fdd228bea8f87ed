// What a run takes from outside: its directory, the settings, the clock and
// where its diagnostics are shown besides its files.
#pragma once

#include <ctime>
#include <filesystem>
#include <ostream>

#include "platform/settings.h"

namespace vorn::platform {

struct Environment {
    std::filesystem::path working_directory;
    Settings settings;
    std::tm start_time{};
    std::ostream* terminal_diagnostics = nullptr;  // standard error when they are on; null when off
    bool terminal_colour = false;                  // they may be coloured: a terminal, and NO_COLOR unset
};

// The environment of this process: current directory, environment variables,
// clock, and standard error for the diagnostics when it is a terminal or
// VORNC_DIAGNOSTICS asks for them.
Environment process_environment();

}  // namespace vorn::platform
