// A built program run with its standard output or error on the device that is
// always full, for the tests that a failing write of a result is no success.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/special_files.h"

namespace vorn::testing {

enum class FullStream { output, error };

// Nothing where the system has no such device; the run goes through the
// system's shell, which puts the stream there (a pipe cannot be full).
inline std::optional<platform::ChildOutcome> run_on_full_device(const std::filesystem::path& program,
                                                                const std::vector<std::string>& arguments,
                                                                const std::filesystem::path& directory,
                                                                FullStream stream) {
    const std::optional<std::filesystem::path> device = platform::always_full_device();
    if (!device) return std::nullopt;
    auto quoted = [](const std::string& word) {
        std::string text = "'";
        for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return text + "'";
    };
    std::string command = "exec " + quoted(program.string());
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += (stream == FullStream::output ? " >" : " 2>") + quoted(device->string());
    return platform::run_child({.program = "/bin/sh", .arguments = {"-c", command}, .working_directory = directory});
}

}  // namespace vorn::testing
