/*
 * Joins or copies argv, and asks Linux's /proc for the program file.
 */
#include "platform/process.h"

#include <system_error>

namespace vorn::platform {

std::string command_line_text(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

std::vector<std::string> command_arguments(int argc, char** argv) {
    // Without the check, an argc of 0 would put argv + 1 past argv + argc, which is no valid
    // range.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

// Keeps the low byte: -1 becomes 255, and 256 would become 0.
int exit_status_of(int status) { return status & 0xFF; }

std::optional<std::filesystem::path> running_program_file() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return file;
}

}  // namespace vorn::platform
