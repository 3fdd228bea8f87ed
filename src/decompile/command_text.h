// The controller command that compiles to a command instruction (hllcode 5)
// or an output mask, from the rows of the value lists and fixed arguments and
// the value forms their readers compile with. Empty when none does.
#pragma once

#include <optional>
#include <string>

#include "decompile/instruction_view.h"

namespace vorn::decompile {

std::optional<std::string> command_text(const InstructionView& instruction, const CompileSettings& settings);

}  // namespace vorn::decompile
