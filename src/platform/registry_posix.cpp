#include "platform/registry.h"

namespace vorn::platform {

// There is no registry: every value is absent.
RegistryDword read_registry_dword(std::string_view) { return {}; }

}  // namespace vorn::platform
