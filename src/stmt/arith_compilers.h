// The statement compilers of assignments and console statements, as the
// dispatch table calls them.
#pragma once

#include "compile/context.h"

namespace vorn {}  // namespace vorn
