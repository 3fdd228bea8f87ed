// Whether a run also shows its diagnostics on standard error.
#pragma once

#include "platform/settings.h"

namespace vorn::platform {

// VORNC_DIAGNOSTICS=gcc turns them on and =off turns them off (in any case);
// unset, or set to anything else, they are on when standard error is a terminal.
bool terminal_diagnostics_wanted(const VariableLookup& variable, bool standard_error_is_terminal);

// Colour only on a terminal, and never when NO_COLOR is set to anything but the empty text.
bool terminal_colour_wanted(const VariableLookup& variable, bool standard_error_is_terminal);

// Whether standard error is a terminal (on Windows: a console).
bool standard_error_is_terminal();

// Whether the terminal of standard error shows colour sequences; on Windows it
// switches the console to them, which consoles since Windows 10 offer.
bool standard_error_takes_colour();

}  // namespace vorn::platform
