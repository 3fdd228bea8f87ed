/*
 * Switches the descriptors under stdin and stdout to binary; stderr keeps its mode.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace vorn::platform {

void use_binary_standard_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace vorn::platform
