// What the command line and the settings decide for a compilation.
#pragma once

#include <atomic>

#include "platform/settings.h"

namespace vorn {

// How the compiler goes about its work where the output is the same either way.
struct Strategy {
    // Pass 2 takes from pass 1 the instruction of every statement it would compile
    // exactly as pass 1 did; off, it compiles every statement again.
    bool reuse_pass_1_instructions = true;
    // Pass 2 builds the listing and the download file; off, it builds neither,
    // and reports exactly as it would: a run whose writes go nowhere (a check).
    bool build_outputs = true;
};

struct Options {
    bool turbo = false;  // "/turbo": TURBO mode
    platform::Settings settings;
    Strategy strategy;
    const std::atomic<bool>* cancel = nullptr;  // the caller's request to stop (platform::Environment::cancel)
};

}  // namespace vorn
