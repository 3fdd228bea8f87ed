// The operands of an assignment's right-hand side: reading one from the
// scanner, and table indexes.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "compile/context.h"
#include "compile/refusal.h"
#include "output/hllcodes.h"

namespace vorn {

// A function of one operand as the controller computes it, and at compile time
// when its argument is a constant.
struct ArithmeticFunction {
    int32_t hllcode;
    bool negation_in_index;  // "-f(varN)" is sent with bit 15 of the index; otherwise refused
    double (*evaluate)(double);
};

// The functions in StatementCode order, from "abs" to "arctan".
inline constexpr std::array<ArithmeticFunction, 9> arithmetic_functions = {{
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

enum class OperandKind { constant, user_variable, state_variable, register_, table_element, function };

struct Operand {
    OperandKind kind = OperandKind::constant;
    int32_t index = 0;     // user variable N-1, state variable, register, table index word, function argument N-1
    bool positive = true;  // false when a "-" stood in front; a constant's value is not negated by it
    int32_t table = 0;     // table element: 0 "table_p", 1 "table_v"
    double value = 0;      // constant
    const ArithmeticFunction* function = nullptr;  // function: applied to user variable `index`
    bool evaluated = false;  // a constant computed from a function of a constant
    SourcePlace place;       // where the operand begins, its "-" included
};

// Bit 15 of an index word: a negated operand, or a table index held in a variable.
inline constexpr int32_t index_flag = 0x8000;

// Reads one operand from the current token on (the token after it is not read).
// False without a message when the token cannot start an operand (the caller
// reports), and false with the token kind ERROR after a message of its own. A
// function of a constant is evaluated now and read as a constant. In TURBO mode
// "adc1" to "adc4" set the ADC channel word (context.register_class_or_channel).
bool read_operand(Context& context, Operand& operand);

// Reads a table index from the current token: a number 0 to 8191 (truncated) or
// varN, sent as (N-1) + 0x8000; then reads the next token. -1 after a message.
int32_t read_table_index(Context& context);

}  // namespace vorn
