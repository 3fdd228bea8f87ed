// The statement compilers of the motion and controller commands, as the
// dispatch table calls them.
#pragma once

#include "compile/context.h"

namespace vorn {}  // namespace vorn
