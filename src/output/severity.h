// How grave a report is.
#pragma once

#include <string_view>

namespace vorn {

enum class Severity { error, warning, fatal };

// The word a diagnostic of the severity goes by, as GCC names its kinds.
constexpr std::string_view severity_label(Severity severity) {
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::fatal: return "fatal error";
    }
    return "error";
}

}  // namespace vorn
