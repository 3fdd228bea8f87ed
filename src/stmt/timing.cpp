// Timing and interrupt statements: delays, waits, host interrupts, interrupt
// registers and the timer, sine generator and table switches.
#include <bit>

#include "compile/word_reference.h"
#include "output/hllcodes.h"
#include "stmt/byte_argument.h"
#include "stmt/condition.h"
#include "stmt/operand.h"
#include "compile/punctuation.h"
#include "stmt/structure_compilers.h"

namespace vorn {
namespace {

constexpr double longest_delay = 65535;
constexpr double largest_register_mask = 255;
constexpr int most_register_values = 8;

}  // namespace

// "delay" (t): word 0 is 0 for a number of 0 to 65535, 1 for a user variable; word 1 t or its index.
void compile_delay(Context& context, int) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!scanner.expect_lparen()) return;
    scanner.next_token();
    instruction.start(hllcode::delay);
    if (is_user_variable(scanner.kind)) {
        instruction.append(1);
        instruction.append(user_variable_index(scanner.kind));
    } else if (expect_current(scanner, TokenKind::NUMBER, Message::SYNTAX_ERROR)) {
        if (scanner.value < 0 || scanner.value > longest_delay) {
            refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE, AcceptedRange{0, longest_delay});
            return;
        }
        instruction.append(0);
        instruction.append(static_cast<int32_t>(scanner.value));
    } else {
        return;
    }
    expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN);
}

// "wait_until" (condition): word 2 is the index of the instruction after it,
// refused at the keyword when that index does not fit the word.
void compile_wait_until(Context& context, int) {
    const SourcePlace keyword = token_place(context.scanner);
    if (!compile_conditional_instruction(context)) return;
    const int32_t next_index = context.instruction_counter + 1;
    if (!reference_fits_word(next_index)) {
        refuse_at(context, Message::NUMBER_OUT_OF_RANGE, keyword);
        return;
    }
    context.instruction.hllcode = hllcode::wait_until;
    context.instruction.words[2] = next_index;
}

void compile_byte_statement(Context& context, int hllcode) {
    compile_byte_argument(context, hllcode, Message::INVALID_AXES_CODE);
}

// "int_reg_clr" (mask, a1, ..., ak): one value for each of the 8 mask bits set.
void compile_int_reg_clr(Context& context, int) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!scanner.expect_lparen() || !expect_next(scanner, TokenKind::NUMBER, Message::INVALID_M)) return;
    if (scanner.value > largest_register_mask) {
        refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE);
        return;
    }
    const int32_t mask = static_cast<int32_t>(scanner.value);
    instruction.start(hllcode::int_reg_clr);
    instruction.append(mask);
    for (;;) {
        scanner.next_token();
        if (scanner.kind == TokenKind::RPAREN) break;
        if (!expect_current(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED) ||
            !expect_next(scanner, TokenKind::NUMBER, Message::NUMBER_EXPECTED))
            return;
        if (instruction.word_count > most_register_values) {
            refuse_token(scanner, Message::TOO_MANY_ARGUMENTS);
            return;
        }
        instruction.append(static_cast<int32_t>(scanner.value));
    }
    const int values = instruction.word_count - 1;
    const int selected = std::popcount(static_cast<uint32_t>(mask) & 0xFFu);
    if (values == 0 || values < selected) refuse_here(scanner, Message::TOO_FEW_ARGUMENTS);
    else if (values > selected) refuse_here(scanner, Message::TOO_MANY_ARGUMENTS);
}

}  // namespace vorn
