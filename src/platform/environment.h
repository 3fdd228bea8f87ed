// What a run takes from outside: its directory, the settings, the clock and
// where its diagnostics and complaints are shown besides its files.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace vorn::platform {

struct Environment {
    std::filesystem::path working_directory;
    Settings settings;
    std::tm start_time{};
    // Where a run's diagnostics go: standard error for text, standard output for
    // the one JSON or SARIF document; null when off.
    std::ostream* terminal_diagnostics = nullptr;
    DiagnosticsFormat diagnostics_format = DiagnosticsFormat::text;  // also the form of --check's diagnostics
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
    // A prepared program shorter than this stays in memory instead of being
    // read back from the temporary source file: writing and reading it there
    // costs a small run more than holding it, and it is what a large one must
    // not hold (tests make it 0, so that every program is read from its file).
    std::size_t prepared_in_memory_below = std::size_t{4} << 20;
    // What the program that runs the compiler does to its process once the size
    // of the source is known (it grows the heap for it); null in-process (the
    // language server, the tests), where the library changes nothing process-wide.
    void (*prepare_for_source)(std::size_t source_size) = nullptr;
    // Set by the caller, from any thread, once the run's result is no longer
    // wanted (a newer text of the program came): the run then stops between
    // two statements or two text passes and ends as an aborted run. Null: it
    // runs to its end.
    const std::atomic<bool>* cancel = nullptr;
    // A run may give parts of its work to threads beside its own where the
    // build has them (threads_available); false: everything on the caller's
    // thread, one step after another (tests compare the two).
    bool work_beside = true;
};

// The environment variables of this process.
VariableLookup process_variables();

// The settings of this process, from its environment variables and the registry,
// with the warnings on their values for the program to print.
SettingsReading process_settings();

// The environment of this process: current directory, environment variables,
// clock, and where the diagnostics go: standard error when it is a terminal or
// VORNC_DIAGNOSTICS asks for text, standard output when it asks for JSON or SARIF.
Environment process_environment();

// The value of VORNC_DIAGNOSTICS when it names neither a format nor "off".
std::optional<std::string> unknown_diagnostics_setting();

}  // namespace vorn::platform
