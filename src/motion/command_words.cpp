/*
 * Opens a command instruction and reads its plain numbers; a failed step shows in the return
 * value, and the caller must then end the statement.
 */
#include "motion/command_words.h"

#include <bit>
#include <cmath>

namespace vorn {

bool open_command(Context& context, int command_code) {
    if (!context.scanner.expect_lparen()) return false;
    context.instruction.start(hllcode::command);
    // Word 0 is the command code, so argument words begin at word 1, where the fixed commands'
    // final check looks.
    context.instruction.append(command_code);
    return true;
}

std::optional<double> read_number(Scanner& scanner, Message message) {
    if (!expect_next(scanner, TokenKind::NUMBER, message)) return std::nullopt;
    return scanner.value;
}

}  // namespace vorn
