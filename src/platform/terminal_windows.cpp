/*
 * Tells a console from a file or pipe by whether GetConsoleMode succeeds on standard error, and
 * turns colour sequences on by adding one bit to the console's current mode.
 */
#include <windows.h>

#include "platform/terminal.h"

namespace vorn::platform {

bool standard_error_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool standard_error_takes_colour() {
    const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace vorn::platform
