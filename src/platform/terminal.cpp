#include "platform/terminal.h"

#include <algorithm>

namespace vorn::platform {

bool terminal_diagnostics_wanted(const VariableLookup& variable, bool standard_error_is_terminal) {
    std::string setting = variable("VORNC_DIAGNOSTICS").value_or("");
    std::transform(setting.begin(), setting.end(), setting.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (setting == "gcc") return true;
    if (setting == "off") return false;
    return standard_error_is_terminal;
}

bool terminal_colour_wanted(const VariableLookup& variable, bool standard_error_is_terminal) {
    return standard_error_is_terminal && variable("NO_COLOR").value_or("").empty();
}

}  // namespace vorn::platform
