/*
 * Shared steps for statement compilers: bit tests on an axes code, truncation, byte splitting and
 * two token readers whose false or empty result makes the caller give up the statement.
 */
#include "motion/command_words.h"

#include <bit>
#include <cmath>

namespace vorn {

int selected_axes(int64_t axes_code) { return std::popcount(static_cast<uint8_t>(axes_code & 0xFF)); }

// Each pair counts once however many of its bits are set: 5 touches both pairs, 3 only the first.
int touched_axis_pairs(int64_t axes_code) { return ((axes_code & 0x3) != 0) + ((axes_code & 0xC) != 0); }

int64_t truncate_number(double value) { return static_cast<int64_t>(std::trunc(value)); }

bool open_command(Context& context, int command_code) {
    if (!context.scanner.expect_lparen()) return false;
    context.instruction.start(hllcode::command);
    context.instruction.append(command_code);
    return true;
}

void append_byte_pair(Instruction& instruction, int64_t value) {
    instruction.append(static_cast<int32_t>(value & 0xFF));
    instruction.append(static_cast<int32_t>((value >> 8) & 0xFF));
}

std::optional<double> read_number(Scanner& scanner, Message message) {
    if (!expect_next(scanner, TokenKind::NUMBER, message)) return std::nullopt;
    return scanner.value;
}

}  // namespace vorn
