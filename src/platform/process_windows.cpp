#include <windows.h>

#include <shellapi.h>

#include "platform/process.h"
#include "platform/wide_text_windows.h"

namespace vorn::platform {
namespace {

// The text after the program's name, which the system's rules for the first
// word of a command line delimit: up to the closing quote when it starts with
// one, else up to the first blank or TAB; then the blanks after it.
const wchar_t* after_program_name(const wchar_t* text) {
    if (*text == L'"') {
        ++text;
        while (*text && *text != L'"') ++text;
        if (*text) ++text;
    } else {
        while (*text && *text != L' ' && *text != L'\t') ++text;
    }
    while (*text == L' ' || *text == L'\t') ++text;
    return text;
}

}  // namespace

std::string command_line_text(int, char**) { return utf8_from_wide(after_program_name(GetCommandLineW())); }

std::vector<std::string> command_arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8_from_wide(words[i]));
    LocalFree(words);
    return arguments;
}

int exit_status_of(int status) { return status; }

std::optional<std::filesystem::path> running_program_file() {
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length == 0) return std::nullopt;
        if (length < file.size()) {
            file.resize(length);
            return std::filesystem::path(file);
        }
        file.resize(file.size() * 2);  // cut at the buffer's size: try a larger one
    }
}

}  // namespace vorn::platform
