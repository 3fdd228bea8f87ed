/*
 * Gathers the process's directory, settings, start time and diagnostics choices into one
 * Environment. Variables are reached through a function that asks getenv at each call, so later
 * lookups see later changes. The diagnostics format picks the stream and decides whether colour is
 * considered.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <system_error>

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace vorn::platform {

VariableLookup process_variables() {
    return [](const std::string& name) -> std::optional<std::string> {
        // A variable set to nothing gives an empty string, not nullopt.
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
    };
}

SettingsReading process_settings() { return read_settings(process_variables(), read_registry_dword); }

Environment process_environment() {
    const VariableLookup lookup = process_variables();
    std::error_code ec;
    Environment environment;
    environment.working_directory = std::filesystem::current_path(ec);
    // The current directory can fail to resolve, for instance once it is deleted.
    if (ec) environment.working_directory = ".";
    environment.settings = process_settings().settings;
    environment.start_time = start_time(lookup);
    const bool terminal = standard_error_is_terminal();
    // A value that diagnostics_setting rejects becomes the default here;
    // unknown_diagnostics_setting hands it back for reporting.
    const DiagnosticsSetting diagnostics = diagnostics_setting(lookup, terminal).value_or(DiagnosticsSetting{});
    environment.diagnostics_format = diagnostics.format;
    const bool text = diagnostics.format == DiagnosticsFormat::text;
    if (diagnostics.shown) environment.terminal_diagnostics = text ? &standard_error_stream() : &standard_output_stream();
    // Any format but text stops at the first test, and standard error is then not asked about
    // colour.
    environment.terminal_colour = text && terminal_colour_wanted(lookup, terminal) && standard_error_takes_colour();
    return environment;
}

std::optional<std::string> unknown_diagnostics_setting() {
    const VariableLookup lookup = process_variables();
    if (diagnostics_setting(lookup, false)) return std::nullopt;
    return lookup("VORNC_DIAGNOSTICS");
}

}  // namespace vorn::platform
