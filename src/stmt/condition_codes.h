// The codes of a comparison: the families of left operands with the code base
// of their comparisons and the constants they may be compared with, the
// register classes and the mirrored operators. The condition compiler encodes
// from them; reading a download file back decodes from them.
#pragma once

#include <array>
#include <cstdint>

#include "lex/token_kinds.h"

namespace vorn::condition_codes {

using enum TokenKind;

constexpr int32_t user_variable_base = 30;
constexpr int32_t negated_user_variable_base = 172;
constexpr int32_t variable_operand_offset = 84;  // right operand a user variable
constexpr int32_t mask_operand_offset = 140;     // bit-mask test against a constant
constexpr int32_t largest_test_mask = 65535;
constexpr int32_t largest_constant = 2147483647;

// The left operands of a comparison, by family: their StatementCodes, the code
// base of their comparisons and the constants they may be compared with.
struct OperandFamily {
    TokenKind first_code, last_code;
    int32_t base;
    int32_t minimum, maximum;
    // The codes of bit-mask tests on commanded positions, positions, commanded
    // velocities and errors are those of other comparisons: such tests are refused.
    bool bit_mask_test = true;
};

constexpr std::array<OperandFamily, 12> operand_families = {{
    {CPOS1, CPOS8, 2, -largest_constant, largest_constant, false},
    {POS1, POS8, 9, -largest_constant, largest_constant, false},
    {CVEL1, CVEL8, 16, -67108864, 67108864, false},
    {ERR1, ERR8, 23, -largest_constant, largest_constant, false},
    {VAR1, VAR128, user_variable_base, -largest_constant, largest_constant},
    {VEL1, VEL8, 37, -largest_constant, largest_constant},
    {INDEX_POS1, INDEX_POS8, 44, -largest_constant, largest_constant},
    {PROBE_POS1, PROBE_POS8, 51, -largest_constant, largest_constant},
    {ADC1, ADC4, 58, -largest_constant, largest_constant},
    {VECT4_PAR1, VECT4_PAR8, 65, -largest_constant, largest_constant},
    {ICUBCOUNT, TIMER4, 72, -largest_constant, largest_constant},
    {CAMCOUNT1, CAMCOUNT8, 79, -largest_constant, largest_constant},
}};

constexpr OperandFamily negated_user_variables = {VAR1, VAR128, negated_user_variable_base, -largest_constant,
                                                  largest_constant};  // "~" var1..128

// Register class of each register, from "index_reg" to "enchlt_reg".
constexpr std::array<int32_t, 17> register_classes = {10, 8, 9, 11, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 6, 7, 0};

// The relational operator numbers 0..5 (>, <, ==, >=, <=, !=) with the operands
// exchanged; for the bit-mask operators (& 0, | 1) the first two entries.
constexpr std::array<int32_t, 6> mirrored_operator = {1, 0, 2, 4, 3, 5};

static_assert(register_classes.size() == static_cast<size_t>(kind_offset(ENCHLT_REG, INDEX_REG) + 1));


// The family whose left operands hold `code`; null for none.
constexpr const OperandFamily* find_family(TokenKind code) {
    for (const OperandFamily& family : operand_families)
        if (kind_within(code, family.first_code, family.last_code)) return &family;
    return nullptr;
}

}  // namespace vorn::condition_codes
