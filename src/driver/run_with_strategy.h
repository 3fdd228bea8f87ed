// A run that chooses how the compiler goes about its work: for the tests and the
// fuzz target that compare the files written with pass 2 reusing pass 1's
// instructions and without. Every other caller runs with the default (run.h).
#pragma once

#include <string_view>

#include "compile/options.h"
#include "platform/environment.h"

namespace vorn {

// As run, with `strategy` in place of the default one.
int run_with_strategy(std::string_view command_line, const platform::Environment& environment, Strategy strategy);

}  // namespace vorn
