#include "stmt/byte_argument.h"

#include <cmath>

#include "compile/punctuation.h"

namespace vorn {
int32_t low_byte(double number) {
    // Numbers the scanner accepts are below 2^31 in size, so the truncation fits.
    return static_cast<int32_t>(static_cast<int64_t>(std::trunc(number)) & 0xFF);
}

void compile_byte_argument(Context& context, int hllcode, Message not_a_number_message) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen() || !expect_next(scanner, TokenKind::NUMBER, not_a_number_message)) return;
    const int32_t byte = low_byte(scanner.value);
    if (!expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN)) return;
    context.instruction.start(hllcode);
    context.instruction.append(byte);
}

}  // namespace vorn
