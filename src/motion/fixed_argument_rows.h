// The rows of motion/fixed_arguments.def as data: each command's arguments in
// their value forms and the check of the complete instruction. The fixed-argument
// reader compiles from them; the keyword reference describes the arguments from them.
#pragma once

#include <cstdint>
#include <span>

#include "lex/token_kinds.h"
#include "motion/value_forms.h"
#include "output/command_codes.h"

namespace vorn::fixed_argument_rows {

using namespace forms;

// A check of the complete instruction, after the closing parenthesis.
enum class FinalCheck : uint8_t {
    none,
    one_axis,       // word 1 selects exactly one axis (bits 0 to 7)
    transfer_rate,  // word 1 lies within 0 to 3
};

struct FixedCommand {
    TokenKind statement;
    int command_code;
    std::span<const ValueForm> arguments;
    bool variable_flag;
    FinalCheck final_check;
};

inline constexpr ValueForm any_axes_argument[] = {any_axes};
inline constexpr ValueForm single_axis_argument[] = {single_axis};
inline constexpr ValueForm some_axes_argument[] = {some_axes};
inline constexpr ValueForm on_off_flag_argument[] = {on_off_flag};
inline constexpr ValueForm probe_input_argument[] = {probe_input};
inline constexpr ValueForm vector_change_arguments[] = {any_axes, vector_number};
inline constexpr ValueForm view_vector_arguments[] = {view_axes, view_mode};
inline constexpr ValueForm block_rate_argument[] = {block_rate};
inline constexpr ValueForm override_argument[] = {q16_16};
inline constexpr ValueForm autostart_argument[] = {autostart_state};
inline constexpr std::span<const ValueForm> no_arguments{};

inline constexpr FixedCommand fixed_commands[] = {
#define FIXED_ARGUMENTS(statement_code, command, arguments, variable_flag, final_check) \
    {TokenKind::statement_code, command_code::command, arguments, variable_flag, FinalCheck::final_check},
#include "motion/fixed_arguments.def"
#undef FIXED_ARGUMENTS
};

}  // namespace vorn::fixed_argument_rows
