// The statement of the program structure, assignments, conditions, timing and
// console families that compiles to an instruction, from the tables their
// compilers encode from. Empty when no statement gives that instruction.
#pragma once

#include <optional>
#include <string>

#include "decompile/instruction_view.h"

namespace vorn::decompile {

// The text of every statement but IF/ELSE/ENDIF/WHILE/WEND and the commands
// (hllcode 5, the output masks); the words that name instructions through `labels`.
std::optional<std::string> statement_text(const InstructionView& instruction, const CompileSettings& settings,
                                          const LabelLookup& labels);

// "(pos1 > 100)" of an IF, WHILE or wait_until from word 1 on (the register
// class, a word the caller checks, the comparison count and the condition words).
std::optional<std::string> condition_text(const InstructionView& instruction, const CompileSettings& settings);

// "var5 = arctan(var2)": the flattening splits every arctan assignment (the
// name holds "tan" and counts as two operations) into arctan into the first
// temporary and a copy of it, so the two instructions are the one statement.
std::optional<std::string> arctan_pair_text(const InstructionView& function, const InstructionView& copy,
                                            const CompileSettings& settings);

}  // namespace vorn::decompile
