#include "stmt/operand.h"

#include <array>
#include <cmath>

#include "output/hllcodes.h"
#include "compile/punctuation.h"

namespace vorn {
namespace {

constexpr int first_state_variable_code = 35;  // "cpos1"
constexpr int first_adc_code = 112;            // "adc1"; "adc4" is the last state variable
constexpr int last_state_variable_code = 115;
constexpr int first_register_code = 116;  // "index_reg"
constexpr int last_register_code = 131;   // "ferrh_reg"; "enchlt_reg" is no operand
constexpr int first_user_variable_code = 133;
constexpr int last_user_variable_code = 260;
constexpr int table_p_code = 376;
constexpr int table_v_code = 377;
constexpr int first_function_code = 405;  // "abs"
constexpr int pi_code = 414;
constexpr double pi = 3.141592653589793;
constexpr double largest_table_index = 8191;

constexpr int missing_rparen_message = 11;
constexpr int out_of_range_message = 9;
constexpr int invalid_statement_message = 18;
constexpr int negative_square_root_message = 83;

// The functions in StatementCode order, from "abs" (405) to "arctan" (413).
constexpr std::array<ArithmeticFunction, 9> functions = {{
    {hllcode::assign_abs, true, [](double x) { return std::fabs(x); }},
    {hllcode::assign_sign, true, [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }},
    {hllcode::assign_frac, true, [](double x) { return x - std::trunc(x); }},
    {hllcode::assign_int, true, [](double x) { return std::trunc(x); }},
    {hllcode::assign_sqrt, false, [](double x) { return std::sqrt(x); }},
    {hllcode::assign_sin, false, [](double x) { return std::sin(x); }},
    {hllcode::assign_cos, false, [](double x) { return std::cos(x); }},
    {hllcode::assign_tan, false, [](double x) { return std::tan(x); }},
    {hllcode::assign_arctan, false, [](double x) { return std::atan(x); }},
}};
const ArithmeticFunction& square_root = functions[4];

const ArithmeticFunction* function_of(int token_kind) {
    int row = token_kind - first_function_code;
    return row >= 0 && row < static_cast<int>(functions.size()) ? &functions[static_cast<size_t>(row)] : nullptr;
}

bool in_range(int value, int first, int last) { return value >= first && value <= last; }

// "(" argument ")" after a function name. A user variable stays the argument of
// the controller's function; a constant is evaluated now, the operand's "-"
// applied to the result.
bool read_function(Context& context, Operand& operand, const ArithmeticFunction& function) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return false;
    scanner.next_token();
    const SourcePlace argument_place = token_place(scanner);
    const bool variable_argument = is_user_variable(scanner.kind);
    double argument = 0;
    if (variable_argument) operand.index = user_variable_index(scanner.kind);
    else if (scanner.kind == NUMBER) argument = scanner.value;
    else if (scanner.kind == pi_code) argument = pi;
    else return false;
    if (!expect_next(scanner, RPAREN, missing_rparen_message)) return false;

    if (variable_argument) {
        operand.kind = OperandKind::function;
        operand.function = &function;
        return true;
    }
    if (&function == &square_root && argument < 0) {
        report_error_at(context, negative_square_root_message, argument_place);
        return false;
    }
    double result = function.evaluate(argument);
    operand.kind = OperandKind::constant;
    operand.value = operand.positive ? result : -result;
    operand.positive = true;
    operand.evaluated = true;
    return true;
}

// "(" index ")" after "table_p" or "table_v".
bool read_table_element(Context& context, Operand& operand) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return false;
    scanner.next_token();
    operand.index = read_table_index(context);
    return operand.index >= 0 && expect_current(scanner, RPAREN, missing_rparen_message);
}

}  // namespace

SourcePlace token_place(const Scanner& scanner) {
    return {scanner.token_position().column, scanner.source_line_number};
}

void report_error_at(Context& context, int message, SourcePlace place) {
    Scanner& scanner = context.scanner;
    if (place.line_number == scanner.source_line_number) {
        context.diagnostics.report_error(message, scanner.position_at(place.column));
        scanner.text.clear();
    } else {
        scanner.report_error(message);
    }
    scanner.kind = ERROR;
}

bool is_user_variable(int token_kind) {
    return in_range(token_kind, first_user_variable_code, last_user_variable_code);
}

int32_t user_variable_index(int token_kind) { return token_kind - first_user_variable_code; }

bool read_operand(Context& context, Operand& operand) {
    Scanner& scanner = context.scanner;
    operand = Operand{};
    operand.place = token_place(scanner);
    if (scanner.kind == MINUS) {
        operand.positive = false;
        scanner.next_token();
    }
    const int code = scanner.kind;
    if (const ArithmeticFunction* function = function_of(code)) return read_function(context, operand, *function);
    if (in_range(code, first_register_code, last_register_code)) {
        operand.kind = OperandKind::register_;
        operand.index = code - first_register_code;
    } else if (code == table_p_code || code == table_v_code) {
        operand.kind = OperandKind::table_element;
        operand.table = code - table_p_code;
        return read_table_element(context, operand);
    } else if (in_range(code, first_state_variable_code, last_state_variable_code)) {
        operand.kind = OperandKind::state_variable;
        operand.index = code - first_state_variable_code;
        if (context.options.turbo && code >= first_adc_code) context.register_class = code - first_adc_code + 1;
    } else if (is_user_variable(code)) {
        operand.kind = OperandKind::user_variable;
        operand.index = user_variable_index(code);
    } else if (code == pi_code) {
        operand.value = pi;
    } else if (code == NUMBER) {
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
        index = user_variable_index(scanner.kind) + index_flag;
    } else if (scanner.kind == NUMBER) {
        double truncated = std::trunc(scanner.value);
        if (truncated < 0 || truncated > largest_table_index) {
            scanner.report_error_at_token(out_of_range_message);
            return -1;
        }
        index = static_cast<int32_t>(truncated);
    } else {
        refuse_token(scanner, invalid_statement_message);
        return -1;
    }
    scanner.next_token();
    return index;
}

}  // namespace vorn
