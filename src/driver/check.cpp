// Placeholder until the check compilation lands: reports nothing.
#include "driver/check.h"

namespace vorn {

CheckResult check(std::string_view, const platform::Environment&, const SourceOverlay&) { return {}; }

}  // namespace vorn
