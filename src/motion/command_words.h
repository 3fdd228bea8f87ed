// What every motion statement compiler shares: the command instruction, the axes
// code, word packing and the token expectations that end a statement on failure.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "compile/context.h"
#include "compile/punctuation.h"
#include "output/hllcodes.h"

namespace vorn {

// The number of axes an axes code selects: only bits 0 to 7 count.
inline int selected_axes(int64_t axes_code) { return std::popcount(static_cast<uint8_t>(axes_code & 0xFF)); }

// The number of axis pairs (axes 1-2, axes 3-4) an axes code touches.
inline int touched_axis_pairs(int64_t axes_code) { return ((axes_code & 0x3) != 0) + ((axes_code & 0xC) != 0); }

// Conversion of a number to an integer: truncation toward zero.
inline int64_t truncate_number(double value) { return static_cast<int64_t>(std::trunc(value)); }

// Two words: bits 0-7, then bits 8-15.
inline void append_byte_pair(Instruction& instruction, int64_t value) {
    instruction.append(static_cast<int32_t>(value & 0xFF));
    instruction.append(static_cast<int32_t>((value >> 8) & 0xFF));
}

// Reads the "(" that opens a command's arguments and starts its command
// instruction: hllcode 5, word 0 the command code. False when "(" is missing.
bool open_command(Context& context, int command_code);

// Reads a token that must be a number; otherwise reports `message` at it. A token
// the scanner already refused ends the statement without a further message.
std::optional<double> read_number(Scanner& scanner, Message message);

}  // namespace vorn
