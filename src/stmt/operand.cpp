/*
 * Turns the tokens of one right-hand side operand into an Operand record, which says what the
 * operand is, which index it has and whether a "-" stood in front. read_operand takes the sign,
 * then picks the kind by ranges of token kinds, handing function names and table elements to their
 * own readers. Those go on through the closing parenthesis, so a successful read always ends on
 * the operand's last token. The scanner's current token is shared state: each step relies on where
 * the step before left it.
 */
#include "stmt/operand.h"

#include <array>
#include <cmath>

#include "output/hllcodes.h"
#include "compile/punctuation.h"

namespace vorn {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double largest_table_index = 8191;

// Compared by address in read_function, so index 4 must stay the square root entry if the table is
// reordered.
const ArithmeticFunction& square_root = arithmetic_functions[4];

static_assert(arithmetic_functions.size() == static_cast<size_t>(kind_offset(TokenKind::ARCTAN, TokenKind::ABS) + 1));

// Works by position: the token's distance from ABS is its table row, and null means the token is
// no function name.
const ArithmeticFunction* function_of(TokenKind token_kind) {
    int row = kind_offset(token_kind, TokenKind::ABS);
    return row >= 0 && row < static_cast<int>(arithmetic_functions.size()) ? &arithmetic_functions[static_cast<size_t>(row)] : nullptr;
}

// The function and table element operands are read apart from read_operand
// (noinline), so that its common operands, a variable or a number, take none of
// their set-up.

// "(" argument ")" after a function name. A user variable stays the argument of
// the controller's function; a constant is evaluated now, the operand's "-"
// applied to the result.
[[gnu::noinline]] bool read_function(Context& context, Operand& operand, const ArithmeticFunction& function) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return false;
    scanner.next_token();
    // Kept now because the scanner stands on ")" by the time a negative square root is refused.
    const SourcePlace argument_place = token_place(scanner);
    const bool variable_argument = is_user_variable(scanner.kind);
    double argument = 0;
    if (variable_argument) operand.index = user_variable_index(scanner.kind);
    else if (scanner.kind == TokenKind::NUMBER) argument = scanner.value;
    else if (scanner.kind == TokenKind::PI) argument = pi;
    else return false;
    if (!expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN)) return false;

    // operand.positive is left as read, so the caller still has to deal with a "-" before the
    // function.
    if (variable_argument) {
        operand.kind = OperandKind::function;
        operand.function = &function;
        return true;
    }
    if (&function == &square_root && argument < 0) {
        refuse_at(context, Message::NEGATIVE_SQUARE_ROOT, argument_place);
        return false;
    }
    double result = function.evaluate(argument);
    operand.kind = OperandKind::constant;
    operand.value = operand.positive ? result : -result;
    // The sign is already in the value: "-abs(5)" gives value -5 with positive true, so a caller
    // applying the sign cannot negate twice.
    operand.positive = true;
    operand.evaluated = true;
    return true;
}

// "(" index ")" after "table_p" or "table_v".
[[gnu::noinline]] bool read_table_element(Context& context, Operand& operand) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return false;
    scanner.next_token();
    operand.index = read_table_index(context);
    // read_table_index has already moved past the index, hence a check of the current token; -1
    // means a message was reported.
    return operand.index >= 0 && expect_current(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN);
}

}  // namespace

bool read_operand(Context& context, Operand& operand) {
    Scanner& scanner = context.scanner;
    operand = Operand{};
    operand.place = token_place(scanner);
    if (scanner.kind == TokenKind::MINUS) {
        operand.positive = false;
        scanner.next_token();
    }
    using enum TokenKind;
    const TokenKind code = scanner.kind;
    if (const ArithmeticFunction* function = function_of(code)) return read_function(context, operand, *function);
    if (kind_within(code, INDEX_REG, FERRH_REG)) {  // "enchlt_reg" is no operand
        operand.kind = OperandKind::register_;
        operand.index = kind_offset(code, INDEX_REG);
    } else if (code == TABLE_P || code == TABLE_V) {
        operand.kind = OperandKind::table_element;
        operand.table = kind_offset(code, TABLE_P);
        return read_table_element(context, operand);
    } else if (kind_within(code, CPOS1, ADC4)) {
        operand.kind = OperandKind::state_variable;
        operand.index = kind_offset(code, CPOS1);
        // Channels count from 1: "adc3" sets 3.
        if (context.options.turbo && code >= ADC1) context.register_class_or_channel = kind_offset(code, ADC1) + 1;
    } else if (is_user_variable(code)) {
        operand.kind = OperandKind::user_variable;
        operand.index = user_variable_index(code);
    } else if (code == PI) {
        operand.value = pi;
    } else if (code == NUMBER) {
        // Unlike an evaluated function, "-5" stays value 5 with positive false.
        operand.value = scanner.value;
    } else {
        return false;
    }
    return true;
}

int32_t read_table_index(Context& context) {
    Scanner& scanner = context.scanner;
    int32_t index = 0;
    if (is_user_variable(scanner.kind)) {
        // var5 becomes 4 + 0x8000 = 32772, which stays positive in 32 bits and so differs from the
        // failure value -1.
        index = user_variable_index(scanner.kind) + index_flag;
    } else if (scanner.kind == TokenKind::NUMBER) {
        // Truncating before the range check lets 8191.9 pass as 8191 and -0.5 as 0.
        double truncated = std::trunc(scanner.value);
        if (truncated < 0 || truncated > largest_table_index) {
            refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE);
            return -1;
        }
        index = static_cast<int32_t>(truncated);
    } else {
        refuse_token(scanner, Message::INVALID_STATEMENT);
        return -1;
    }
    scanner.next_token();
    return index;
}

}  // namespace vorn
