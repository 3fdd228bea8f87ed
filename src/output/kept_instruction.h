// An instruction as pass 1 kept it for pass 2: its hllcode and its words' low
// 16 bits, two bytes each in the machine's order, where pass 1 wrote them. The
// outputs take it as they take a compiled instruction, reading each word's low
// 16 bits through low_word(), so that pass 2 copies no kept word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output/instruction.h"

namespace vorn {

struct KeptInstruction {
    int32_t hllcode = 0;
    int32_t word_count = 0;                // 0 to Instruction::max_words
    const unsigned char* words = nullptr;  // word_count words of two bytes
};

inline uint32_t low_word(const Instruction& instruction, size_t i) {
    return static_cast<uint32_t>(instruction.words[i]) & 0xFFFF;
}

inline uint32_t low_word(const KeptInstruction& instruction, size_t i) {
    uint16_t word = 0;
    std::memcpy(&word, instruction.words + i * sizeof word, sizeof word);
    return word;
}

}  // namespace vorn
