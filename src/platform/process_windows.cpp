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

}  // namespace vorn::platform
