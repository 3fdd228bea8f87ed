#include "platform/environment.h"

#include <cstdlib>
#include <system_error>

#include "platform/clock.h"

namespace vorn::platform {

Environment process_environment() {
    VariableLookup lookup = [](const std::string& name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
    };
    std::error_code ec;
    Environment environment;
    environment.working_directory = std::filesystem::current_path(ec);
    if (ec) environment.working_directory = ".";
    environment.settings = read_settings(lookup);
    environment.start_time = start_time(lookup);
    return environment;
}

}  // namespace vorn::platform
