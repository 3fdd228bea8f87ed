// Instruction indices and forward distances travel in one 16-bit word of the
// instruction that refers to them, while a program may hold more instructions
// than that word can count. A reference beyond its reach is refused with message
// 9 "Number out of range" instead of being sent with its upper bits cut off, which
// would send the controller to a wrong instruction.
#pragma once

#include <cstdint>

namespace vorn {

constexpr int32_t largest_word_reference = 0xFFFF;
// The PLC entry instruction's word holds 0xFFFF when there is no PLC program.
constexpr int32_t largest_plc_start_index = largest_word_reference - 1;

inline bool reference_fits_word(int32_t index_or_distance) { return index_or_distance <= largest_word_reference; }

}  // namespace vorn
