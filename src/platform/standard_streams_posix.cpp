#include "platform/standard_streams.h"

namespace vorn::platform {

void use_binary_standard_streams() {}  // the streams pass bytes as they are

}  // namespace vorn::platform
