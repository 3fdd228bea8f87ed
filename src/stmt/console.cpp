// Console statements: printing numbers, variables, characters and texts on the
// operator console, placing its cursor, sending it commands and reading from it.
// Word 0 of most of them is the variable mask: bit i is set when argument i is
// a user variable, which is sent as its index N-1.
#include <cmath>

#include "stmt/arith_compilers.h"
#include "stmt/byte_argument.h"
#include "stmt/operand.h"
#include "compile/punctuation.h"

namespace vorn {
namespace {

constexpr double largest_format = 9999;

// How a numeric argument is sent; a user variable is always one word, N-1.
enum class ArgumentForm {
    value32,  // two words, the low and the high half of the truncated number
    format,   // one word, 0 to 9999
    byte,     // one word, the low 8 bits of the truncated number, unchecked
};

bool is_number_or_variable(TokenKind token_kind) { return token_kind == TokenKind::NUMBER || is_user_variable(token_kind); }

bool expect_comma(Scanner& scanner) { return expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED); }
bool expect_rparen(Scanner& scanner) { return expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN); }

// Appends argument `position` from the current token, a number in the given form
// or a user variable, whose bit it sets in the mask.
bool append_argument(Context& context, ArgumentForm form, int position, int32_t& mask) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (is_user_variable(scanner.kind)) {
        instruction.append(user_variable_index(scanner.kind));
        mask |= 1 << position;
        return true;
    }
    if (scanner.kind != TokenKind::NUMBER) return refuse_token(scanner, Message::NUMBER_EXPECTED);
    if (form == ArgumentForm::byte) return instruction.append(low_byte(scanner.value));
    if (form == ArgumentForm::format && (scanner.value < 0 || scanner.value > largest_format))
        return refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE);
    const double number = scanner.numeric_argument(ArgumentKind::INTEGER_32BIT, scanner.value);
    if (scanner.kind == TokenKind::ERROR) return false;
    const auto truncated = static_cast<int32_t>(std::trunc(number));
    instruction.append(truncated & 0xFFFF);
    if (form == ArgumentForm::value32) instruction.append((truncated >> 16) & 0xFFFF);
    return true;
}

bool read_argument(Context& context, ArgumentForm form, int position, int32_t& mask) {
    context.scanner.next_token();
    return append_argument(context, form, position, mask);
}

// x and y of a console position, in the byte form, into words 1 and 2.
bool read_position(Context& context, int32_t& mask) {
    return read_argument(context, ArgumentForm::byte, 0, mask) && expect_comma(context.scanner) &&
           read_argument(context, ArgumentForm::byte, 1, mask);
}

// A user variable argument, sent as N-1.
bool read_user_variable(Context& context) {
    Scanner& scanner = context.scanner;
    scanner.next_token();
    if (is_user_variable(scanner.kind)) return context.instruction.append(user_variable_index(scanner.kind));
    return refuse_token(scanner, scanner.kind == TokenKind::NUMBER ? Message::VAR_EXPECTED : Message::NUMBER_EXPECTED);
}

// A string argument: its length L in one word, then one word per character, the
// byte sign-extended to 16 bits.
bool read_text(Context& context) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!expect_next(scanner, TokenKind::STRING, Message::SYNTAX_ERROR)) return false;
    const auto length = static_cast<int32_t>(scanner.text.size());
    if (!instruction.has_room_for(1 + length)) {
        // One word per character: the text does not fit in the 99 words of an instruction.
        return refuse_here(scanner, Message::TOO_MANY_ARGUMENTS);
    }
    instruction.append(length);
    for (char character : scanner.text) instruction.append(static_cast<signed char>(character));
    return true;
}

// Starts an instruction whose word 0 is the variable mask, filled in at the end.
void start_with_mask(Context& context, int32_t hllcode) {
    context.instruction.start(hllcode);
    context.instruction.append(0);
}

// "cprint", "cinput" (a value and a format) and "print", "input" (a value).
void compile_console_values(Context& context, int32_t hllcode, int expected_arguments) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    start_with_mask(context, hllcode);
    int32_t mask = 0;
    int arguments = 0;
    for (bool value_expected = true;;) {
        scanner.next_token();
        if (scanner.kind == TokenKind::ERROR) return;
        if (value_expected) {
            if (!is_number_or_variable(scanner.kind)) {
                refuse_token(scanner, Message::NUMBER_EXPECTED);
                return;
            }
            if (arguments == expected_arguments) {
                refuse_token(scanner, Message::TOO_MANY_ARGUMENTS);
                return;
            }
            ArgumentForm form = arguments == 0 ? ArgumentForm::value32 : ArgumentForm::format;
            if (!append_argument(context, form, arguments, mask)) return;
            ++arguments;
            value_expected = false;
        } else if (scanner.kind == TokenKind::COMMA) {
            value_expected = true;
        } else if (scanner.kind == TokenKind::RPAREN) {
            break;
        } else {
            refuse_token(scanner, Message::COMMA_EXPECTED);
            return;
        }
    }
    if (arguments < expected_arguments) {
        refuse_here(scanner, Message::TOO_FEW_ARGUMENTS);
        return;
    }
    context.instruction.words[0] = mask;
}

// "cprintvarxy" (x, y, varN) and "cprintcursor" (x, y).
void compile_console_xy(Context& context, int32_t hllcode, bool with_variable) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    start_with_mask(context, hllcode);
    int32_t mask = 0;
    if (!read_position(context, mask)) return;
    if (with_variable && !(expect_comma(scanner) && read_user_variable(context))) return;
    if (!expect_rparen(scanner)) return;
    context.instruction.words[0] = mask;
}

}  // namespace

void compile_console_value_pair(Context& context, int hllcode) { compile_console_values(context, hllcode, 2); }

void compile_console_value(Context& context, int hllcode) { compile_console_values(context, hllcode, 1); }

void compile_console_text(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    context.instruction.start(hllcode);
    if (read_text(context)) expect_rparen(scanner);
}

void compile_console_text_xy(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    start_with_mask(context, hllcode);
    int32_t mask = 0;
    if (!read_position(context, mask) || !expect_comma(scanner) || !read_text(context) || !expect_rparen(scanner))
        return;
    context.instruction.words[0] = mask;
}

void compile_console_variable_xy(Context& context, int hllcode) { compile_console_xy(context, hllcode, true); }

void compile_console_cursor(Context& context, int hllcode) { compile_console_xy(context, hllcode, false); }

void compile_console_char(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    start_with_mask(context, hllcode);
    int32_t mask = 0;
    if (!read_argument(context, ArgumentForm::byte, 0, mask) || !expect_rparen(scanner)) return;
    context.instruction.words[0] = mask;
}

void compile_console_command(Context& context, int hllcode) {
    compile_byte_argument(context, hllcode, Message::INVALID_NUMBER);
}

void compile_console_key(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    context.instruction.start(hllcode);
    if (read_user_variable(context)) expect_rparen(scanner);
}

}  // namespace vorn
