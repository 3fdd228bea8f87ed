// One instruction of a download file as the writing back reads it, and what
// the program around it decides for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vorn::decompile {

// The user variables var1 to var128, carried as 0 to 127.
inline constexpr int user_variables = 128;

struct InstructionView {
    uint32_t index = 0;  // 0 is the PLC entry
    int hllcode = 0;
    std::span<const uint16_t> words;
};

// The settings and switches the program is compiled with.
struct CompileSettings {
    bool turbo = false;
    int io_expansion_count = 0;
    int reset_signature = 170;
};

enum class LabelUse { call, run, stop };

// The label that a word naming an instruction index stands for, when a
// statement of that use can name it there.
using LabelLookup = std::function<std::optional<std::string>(uint16_t word, LabelUse use)>;

}  // namespace vorn::decompile
