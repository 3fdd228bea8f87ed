#include "driver/release.h"

namespace vorn {

// Defined for this file alone, so a new release recompiles nothing else.
std::string_view release_version() { return VORNC_RELEASE_VERSION; }

}  // namespace vorn
