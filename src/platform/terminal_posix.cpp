/*
 * Asks isatty about standard error and takes colour support for granted.
 */
#include <unistd.h>

#include "platform/terminal.h"

namespace vorn::platform {

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool standard_error_takes_colour() { return true; }

}  // namespace vorn::platform
