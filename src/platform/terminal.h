// Whether a run also shows its diagnostics, and in which form.
#pragma once

#include <optional>
#include <string_view>

#include "platform/settings.h"

namespace vorn::platform {

// The forms diagnostics are written in: text as GCC prints it (for terminals,
// editors and problem matchers), one JSON array as GCC writes it, or one SARIF
// 2.1.0 log (for code scanning).
enum class DiagnosticsFormat { text, json, sarif };

// The format a name stands for, in any case: "text" (also "gcc"), "json", "sarif".
std::optional<DiagnosticsFormat> diagnostics_format_named(std::string_view name);

// What VORNC_DIAGNOSTICS asks of a run: a format turns them on, "off" turns them
// off; unset or empty, they are on as text when standard error is a terminal.
struct DiagnosticsSetting {
    bool shown = false;
    DiagnosticsFormat format = DiagnosticsFormat::text;
};

// Null when VORNC_DIAGNOSTICS names neither a format nor "off": the program
// reports that instead of guessing.
std::optional<DiagnosticsSetting> diagnostics_setting(const VariableLookup& variable, bool standard_error_is_terminal);

// Colour only on a terminal, and never when NO_COLOR is set to anything but the empty text.
bool terminal_colour_wanted(const VariableLookup& variable, bool standard_error_is_terminal);

// Whether standard error is a terminal (on Windows: a console).
bool standard_error_is_terminal();

// Whether the terminal of standard error shows colour sequences; on Windows it
// switches the console to them, which consoles since Windows 10 offer.
bool standard_error_takes_colour();

}  // namespace vorn::platform
