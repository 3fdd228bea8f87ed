// A download file written back as a VORN program: the PLC program and the
// motion programs under labels named after their first instruction, IF/ELSE
// and WHILE blocks rebuilt from their distances, every instruction as the
// statement that compiles to it, or as a comment where none does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decompile/instruction_view.h"

namespace vorn::decompile {

struct SourceProgram {
    std::string text;      // the program; empty when refused
    std::string refusal;   // why no program can have made the file; empty otherwise
    CompileSettings settings;      // what the program must be compiled with
    int instructions_left_out = 0;  // instructions written as comments: the program does not compile back
};

// `bytes` is a sound download file (vorndump's check found nothing); `turbo`
// the /turbo switch, which a file whose instructions need TURBO implies.
SourceProgram write_source(std::string_view bytes, bool turbo);

}  // namespace vorn::decompile
