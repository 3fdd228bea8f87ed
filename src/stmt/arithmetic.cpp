#include "stmt/arithmetic.h"

#include <array>
#include <cmath>
#include <optional>

#include "output/hllcodes.h"
#include "stmt/arithmetic_rows.h"
#include "stmt/controller_float.h"

namespace vorn {
namespace {

using namespace arithmetic_rows;
using enum OperandKind;
using enum Form;
using enum Order;

constexpr double largest_mask = 65535;


// Holds references only: the row lies in the constant table, but the operands belong to the
// caller, so a match must not outlive them.
struct Match {
    const ArithmeticRow& row;
    const Operand& first;
    const Operand& second;
};

// The first row of the table for an operator and the kinds of its operands, and
// whether it names the right operand first.
struct RowChoice {
    int row = -1;  // none
    bool right_first = false;
};

constexpr RowChoice choose_row(Operator op, OperandKind left, OperandKind right) {
    for (size_t i = 0; i < arithmetic_table.size(); ++i) {
        const ArithmeticRow& row = arithmetic_table[i];
        if (row.op != op) continue;
        if (row.order != first_right && row.first == left && row.second == right) return {static_cast<int>(i), false};
        if (row.order != first_left && row.first == right && row.second == left) return {static_cast<int>(i), true};
    }
    return {};
}

// choose_row for every operator and pair of kinds, looked up instead of searched.
constexpr size_t operator_count = static_cast<size_t>(Operator::bit_xor) + 1;  // bit_xor and function come last
constexpr size_t kind_count = static_cast<size_t>(OperandKind::function) + 1;
constexpr auto row_choices = [] {
    std::array<RowChoice, operator_count * kind_count * kind_count> choices{};
    for (size_t op = 0; op < operator_count; ++op)
        for (size_t left = 0; left < kind_count; ++left)
            for (size_t right = 0; right < kind_count; ++right)
                choices[(op * kind_count + left) * kind_count + right] =
                    choose_row(static_cast<Operator>(op), static_cast<OperandKind>(left), static_cast<OperandKind>(right));
    return choices;
}();

std::optional<Match> find_row(Operator op, const Operand& left, const Operand& right) {
    const RowChoice choice =
        row_choices[(static_cast<size_t>(op) * kind_count + static_cast<size_t>(left.kind)) * kind_count +
                    static_cast<size_t>(right.kind)];
    if (choice.row < 0) return std::nullopt;
    const ArithmeticRow& row = arithmetic_table[static_cast<size_t>(choice.row)];
    return choice.right_first ? Match{row, right, left} : Match{row, left, right};
}

bool is_bitwise(Operator op) { return op == Operator::bit_and || op == Operator::bit_or || op == Operator::bit_xor; }

// An operand keeps its sign apart from its value: value 3 with positive false stands for -3.
double signed_value(const Operand& constant) { return constant.positive ? constant.value : -constant.value; }

// The flag shares a word with the index, so the index must stay below bit 15. Index 2 negated
// becomes 32770.
int32_t signed_index(const Operand& operand) { return operand.index | (operand.positive ? 0 : index_flag); }

// Constants are folded in double precision, each with its own sign; the bitwise
// operators combine the truncated integers. Constants are at most 2^31 in size,
// or a function's value, so the truncation fits 64 bits.
double fold(Operator op, double left, double right) {
    // Truncation goes toward zero, so -2.7 becomes -2, and negative numbers combine in two's
    // complement: -1 & 255 is 255.
    auto integer = [](double value) { return static_cast<int64_t>(std::trunc(value)); };
    switch (op) {
    case Operator::add: return left + right;
    case Operator::multiply: return left * right;
    // A constant zero on the right has already been refused by pair_allowed.
    case Operator::divide: return left / right;
    case Operator::bit_and: return static_cast<double>(integer(left) & integer(right));
    case Operator::bit_or: return static_cast<double>(integer(left) | integer(right));
    // Meant for bit_xor. A subtraction must have become an addition before the call, or it would
    // end up here.
    default: return static_cast<double>(integer(left) ^ integer(right));
    }
}

// The checks of a pair before its instruction is chosen; false after a message.
bool pair_allowed(Context& context, const Operand& left, Operator op, SourcePlace operator_place,
                  const Operand& right) {
    // The order of the tests decides the message. A state variable divided by a table element is
    // an invalid operator, and one state variable divided by another is reported as a division by
    // a state variable, not as two state variables.
    const bool scaled = op == Operator::multiply || op == Operator::divide;
    auto either_is = [&](OperandKind kind) { return left.kind == kind || right.kind == kind; };
    Message message = Message::NO_ERROR;
    // Messages point at the operator unless a case below moves them to the right operand.
    SourcePlace place = operator_place;
    if (scaled && either_is(table_element)) {
        message = Message::INVALID_OPERATOR;
    } else if (op == Operator::divide && right.kind == state_variable) {
        message = Message::DIVIDE_BY_STATE_VARIABLE;
        place = right.place;
    } else if (either_is(state_variable) && either_is(table_element)) {
        message = Message::SYNTAX_ERROR;
    } else if (is_bitwise(op) && either_is(state_variable) && (either_is(user_variable) || either_is(constant))) {
        // The controller has no bitwise instruction on a state variable.
        message = Message::INVALID_OPERATOR;
    } else if (op == Operator::divide && right.kind == constant && right.value == 0) {
        message = Message::DIVIDE_BY_ZERO;
        place = right.place;
    }
    if (message == Message::NO_ERROR) return true;
    refuse_at(context, message, place);
    return false;
}

// The bitwise forms take no negated operand; the constant of a mask fits 16 bits.
bool bitwise_operands_allowed(Context& context, const Match& match) {
    bool allowed = true;
    // The loop does not stop at the first negated operand, so each one is reported at its own
    // place.
    for (const Operand* operand : {&match.first, &match.second}) {
        if (!operand->positive) {
            refuse_at(context, Message::INVALID_EXPRESSION, operand->place);
            allowed = false;
        }
    }
    // The constant is the second operand in a mask row, whichever side it was written on. The
    // comparison comes before truncation, so 65535.5 is refused too.
    if (allowed && match.row.form == constant_mask && match.second.value > largest_mask) {
        refuse_at(context, Message::NUMBER_OUT_OF_RANGE, match.second.place);
        allowed = false;
    }
    return allowed;
}

void append_float(Instruction& instruction, double value) {
    for (int32_t word : encode_controller_float(value)) instruction.append(word);
}

void fill_instruction(Context& context, const Match& match, int32_t destination) {
    const Operand& first = match.first;
    const Operand& second = match.second;
    // True when exactly one operand is negated, which is the sign of a product or quotient: -var1
    // * 3 is negative, -var1 * -3 is not.
    const bool combined_negative = first.positive != second.positive;
    Instruction& instruction = context.instruction;
    // In a sum with a constant the variable's sign selects the hllcode and its index stays
    // unflagged. 5 - var1 arrives as 5 plus negated var1, so it takes the negated hllcode with +5,
    // while var1 - 5 takes the plain one with -5.
    const bool negated_sum = match.row.form == variable_constant_sum && !first.positive;
    instruction.start(negated_sum ? match.row.negated_hllcode : match.row.hllcode);
    instruction.append(0);
    instruction.append(context.register_class_or_channel);
    switch (match.row.form) {
    case variable_constant_sum:
        instruction.append(first.index);
        append_float(instruction, signed_value(second));
        break;
    case variable_constant_scaled:
        instruction.append(first.index);
        append_float(instruction, combined_negative ? -second.value : second.value);
        break;
    case constant_mask:
        // Here the constant goes before the variable's index, unlike the other forms with a
        // constant. A value of 12.9 is stored as 12.
        instruction.append(static_cast<int32_t>(static_cast<int64_t>(std::trunc(second.value)) & 0xFFFF));
        instruction.append(first.index);
        break;
    case signed_pair:
        instruction.append(signed_index(first));
        instruction.append(signed_index(second));
        break;
    case combined_sign_pair:
        // The one sign of the result sits on the first index even if it was the second operand
        // that was negated: var1 * -var2 flags var1.
        instruction.append(first.index | (combined_negative ? index_flag : 0));
        instruction.append(second.index);
        break;
    case plain_pair:
        instruction.append(first.index);
        instruction.append(second.index);
        break;
    }
    instruction.append(destination);
}

}  // namespace

// Serves plain constants and folded operations alike; the value carries its own sign. The
// destination goes before the value here, whereas fill_instruction puts it last.
void assign_constant(Context& context, double value, int32_t destination) {
    Instruction& instruction = context.instruction;
    instruction.start(hllcode::assign_constant);
    instruction.append(0);
    instruction.append(context.register_class_or_channel);
    instruction.append(destination);
    append_float(instruction, value);
}

// The operands are taken by value because the sign of the right one may be flipped, and the match
// found below refers to these copies.
void compile_operation(Context& context, Operand left, Operator op, SourcePlace operator_place, Operand right,
                       int32_t destination) {
    if (op == Operator::subtract) {
        op = Operator::add;
        // Flipping the sign also handles a right operand that is already negated: var1 - -3
        // becomes var1 + 3.
        right.positive = !right.positive;
    }
    // Has to come before the folding, which would otherwise divide by a constant zero.
    if (!pair_allowed(context, left, op, operator_place, right)) return;
    // Folded constants skip the bitwise operand checks, so -1 & 255 compiles to 255 while var1 &
    // -1 is refused.
    if (left.kind == constant && right.kind == constant) {
        assign_constant(context, fold(op, signed_value(left), signed_value(right)), destination);
        return;
    }
    std::optional<Match> match = find_row(op, left, right);
    if (!match) {
        // Reached for sums, products and bitwise pairs of two state variables. Other pairs without
        // a row, such as a table element plus a variable, are reported at the operator.
        const bool two_state_variables = left.kind == state_variable && right.kind == state_variable;
        if (two_state_variables) refuse_at(context, Message::TWO_STATE_VARIABLES, right.place);
        else refuse_at(context, Message::SYNTAX_ERROR, operator_place);
        return;
    }
    const Form form = match->row.form;
    if ((form == constant_mask || form == plain_pair) && !bitwise_operands_allowed(context, *match)) return;
    fill_instruction(context, *match, destination);
}

}  // namespace vorn
