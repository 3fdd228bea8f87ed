// How grave a report is.
#pragma once

namespace vorn {

enum class Severity { error, warning, fatal };

}  // namespace vorn
