// What the command line and the settings decide for a compilation.
#pragma once

#include "platform/settings.h"

namespace vorn {

struct Options {
    bool turbo = false;  // "/turbo": TURBO mode
    platform::Settings settings;
};

}  // namespace vorn
