/*
 * Settles whether diagnostics are shown, in which format, and whether colour is wanted. The
 * answers rest only on the variable lookup and the terminal flag passed in. Names are lowercased
 * before they are compared, so the names in the table must be lowercase too.
 */
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace vorn::platform {

namespace {

// Changes only A to Z, so unlike std::tolower it does not depend on the locale: "SARIF" becomes
// "sarif", and bytes above 127 stay as they are.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

constexpr std::array<std::pair<std::string_view, DiagnosticsFormat>, 4> format_names{{
    {"text", DiagnosticsFormat::text},
    {"gcc", DiagnosticsFormat::text},
    {"json", DiagnosticsFormat::json},
    {"sarif", DiagnosticsFormat::sarif},
}};

}  // namespace

std::optional<DiagnosticsFormat> diagnostics_format_named(std::string_view name) {
    const std::string lower = lowercase(name);
    for (const auto& [format_name, format] : format_names)
        if (lower == format_name) return format;
    return std::nullopt;
}

std::optional<DiagnosticsSetting> diagnostics_setting(const VariableLookup& variable,
                                                      bool standard_error_is_terminal) {
    const std::string setting = variable("VORNC_DIAGNOSTICS").value_or("");
    if (setting.empty()) return DiagnosticsSetting{.shown = standard_error_is_terminal};
    // "off" is not in the format table, so it must be caught before the lookup below, which would
    // give null for it.
    if (lowercase(setting) == "off") return DiagnosticsSetting{.shown = false};
    if (const std::optional<DiagnosticsFormat> format = diagnostics_format_named(setting))
        return DiagnosticsSetting{.shown = true, .format = *format};
    return std::nullopt;
}

bool terminal_colour_wanted(const VariableLookup& variable, bool standard_error_is_terminal) {
    return standard_error_is_terminal && variable("NO_COLOR").value_or("").empty();
}

}  // namespace vorn::platform
