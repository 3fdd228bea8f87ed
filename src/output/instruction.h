// The current instruction: what a statement compiler fills and the statement loop emits.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

struct Instruction {
    static constexpr int max_words = 99;

    int32_t hllcode = 0;     // 0: no instruction; only the low byte reaches the file
    int32_t word_count = 0;  // 0 to 99; only the low byte reaches the file
    std::array<int32_t, max_words> words{};  // only the low 16 bits of each word are written

    // Sets hllcode and an empty word list.
    void start(int32_t code) {
        hllcode = code;
        word_count = 0;
    }
    // Appends a word; false (and nothing written) when all 99 slots are taken.
    bool append(int32_t word) {
        if (word_count < 0 || word_count >= max_words) return false;
        words[static_cast<size_t>(word_count++)] = word;
        return true;
    }
    bool has_room_for(int count) const { return word_count >= 0 && word_count + count <= max_words; }
};

}  // namespace vorn
