// What a run takes from outside: its directory, the settings and the clock.
#pragma once

#include <ctime>
#include <filesystem>

#include "platform/settings.h"

namespace vorn::platform {

struct Environment {
    std::filesystem::path working_directory;
    Settings settings;
    std::tm start_time{};
};

// The environment of this process: current directory, environment variables, clock.
Environment process_environment();

}  // namespace vorn::platform
