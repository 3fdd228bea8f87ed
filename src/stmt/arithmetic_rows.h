// The table of arithmetic instructions: for an operator and the kinds of its
// two operands, the hllcode and how its words are formed. The assignment
// compiler chooses from it; reading a download file back inverts it.
#pragma once

#include <array>
#include <cstdint>

#include "output/hllcodes.h"
#include "stmt/operand.h"

namespace vorn {

enum class Operator { add, subtract, multiply, divide, bit_and, bit_or, bit_xor };

namespace arithmetic_rows {

// How the words after the ADC channel word are formed; "first" is the operand the
// instruction names first, k the constant, D the destination.
enum class Form {
    variable_constant_sum,     // first, F(k with its own sign), D; the hllcode tells the variable's sign
    variable_constant_scaled,  // first, F(k with the combined sign), D
    constant_mask,             // k truncated to 16 bits, first, D; no operand may be negated
    signed_pair,               // first and second, each with its sign in bit 15, D
    combined_sign_pair,        // first with the combined sign in bit 15, second, D
    plain_pair,                // first, second, D; no operand may be negated
};

// Which source operand the instruction names first.
enum class Order { first_left, first_right, either };

struct ArithmeticRow {
    Operator op;
    OperandKind first, second;
    Order order;
    Form form;
    int32_t hllcode;
    int32_t negated_hllcode = 0;  // variable_constant_sum: when the variable enters negated
};


// Subtraction is compiled as the addition of the negated right operand.
inline constexpr auto arithmetic_table = [] {
    using namespace hllcode;
    using enum OperandKind;
    using enum Form;
    using enum Order;
    return std::to_array<ArithmeticRow>({
        {Operator::add, user_variable, constant, either, variable_constant_sum, assign_variable_plus_constant,
         assign_negated_variable_plus_constant},
        {Operator::multiply, user_variable, constant, either, variable_constant_scaled, assign_variable_times_constant},
        {Operator::divide, user_variable, constant, first_left, variable_constant_scaled, assign_variable_over_constant},
        {Operator::divide, user_variable, constant, first_right, variable_constant_scaled, assign_constant_over_variable},
        {Operator::bit_and, user_variable, constant, either, constant_mask, assign_variable_and_constant},
        {Operator::bit_or, user_variable, constant, either, constant_mask, assign_variable_or_constant},
        {Operator::bit_xor, user_variable, constant, either, constant_mask, assign_variable_xor_constant},
        {Operator::add, state_variable, constant, either, variable_constant_sum, assign_state_plus_constant,
         assign_negated_state_plus_constant},
        {Operator::multiply, state_variable, constant, either, variable_constant_scaled, assign_state_times_constant},
        {Operator::divide, state_variable, constant, first_left, variable_constant_scaled, assign_state_over_constant},
        {Operator::add, user_variable, user_variable, first_left, signed_pair, assign_variable_plus_variable},
        {Operator::multiply, user_variable, user_variable, first_left, combined_sign_pair, assign_variable_times_variable},
        {Operator::divide, user_variable, user_variable, first_left, combined_sign_pair, assign_variable_over_variable},
        {Operator::bit_and, user_variable, user_variable, first_left, plain_pair, assign_variable_and_variable},
        {Operator::bit_or, user_variable, user_variable, first_left, plain_pair, assign_variable_or_variable},
        {Operator::bit_xor, user_variable, user_variable, first_left, plain_pair, assign_variable_xor_variable},
        {Operator::add, state_variable, user_variable, either, signed_pair, assign_state_plus_variable},
        {Operator::multiply, state_variable, user_variable, either, combined_sign_pair, assign_state_times_variable},
        {Operator::divide, state_variable, user_variable, first_left, combined_sign_pair, assign_state_over_variable},
    });
}();

}  // namespace arithmetic_rows
}  // namespace vorn
