// What a run takes from outside: its directory, the settings, the clock and
// where its diagnostics and complaints are shown besides its files.
#pragma once

#include <chrono>
#include <cstddef>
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
    // How long a run waits for another run of its folder to finish before it
    // gives up: long enough for a few large programs queued before it (a
    // program of a million lines compiles in about a second), short enough
    // that a run that hangs is reported while someone still waits.
    std::chrono::milliseconds output_lock_wait{30000};
    // What the program that runs the compiler does to its process once the size
    // of the source is known (it grows the heap for it); null in-process (the
    // language server, the tests), where the library changes nothing process-wide.
    void (*prepare_for_source)(std::size_t source_size) = nullptr;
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
