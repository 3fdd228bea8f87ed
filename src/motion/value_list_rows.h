// The rows of motion/value_lists.def as data: the header, the value forms by
// position, how many values are required and the bounds that refuse them. The
// axis value list reads them to compile; the keyword reference reads them to
// describe the statements' arguments.
#pragma once

#include <cstdint>
#include <span>

#include "lex/token_kinds.h"
#include "motion/value_forms.h"
#include "output/command_codes.h"

namespace vorn::value_list_rows {

using namespace forms;

// The arguments before the values.
enum class Header : uint8_t {
    none,                     // the values start at once
    axes,                     // the axes code
    axes_number,              // the axes code, refused as "Number is Expected" when not a number
    two_axes,                 // an axes code that selects exactly two axes
    paired_axes,              // an axes code widened to whole axis pairs (1-2, 3-4)
    block_code,               // 3, 12 or 15: the axis pairs of a vector block
    master_slave,             // a master of one axis, slaves that exclude it
    master_slave_gear_probe,  // the same, then the probe input of a gear
    master_slave_cam_probe,   // the same, then the probe input of a cam
    filter_and_axes,          // a number m, then the axes code
};

constexpr int header_words(Header header) {
    switch (header) {
    case Header::none: return 0;
    case Header::master_slave:
    case Header::filter_and_axes: return 2;
    case Header::master_slave_gear_probe:
    case Header::master_slave_cam_probe: return 3;
    default: return 1;
    }
}

enum class Unit : uint8_t { words, values, values_due };

struct Limit {
    Unit unit;
    int count;
};
constexpr Limit words(int count) { return {Unit::words, count}; }
constexpr Limit values(int count) { return {Unit::values, count}; }
constexpr Limit values_due(int count) { return {Unit::values_due, count}; }

enum class Count : uint8_t { per_axis, per_pair, exactly };

struct Required {
    Count count;
    int values;
};
constexpr Required per_axis{Count::per_axis, 0};
constexpr Required per_pair{Count::per_pair, 0};
constexpr Required exactly(int values) { return {Count::exactly, values}; }

struct ValueList {
    TokenKind statement;
    int command_code;
    Header header;
    int mask_words;
    std::span<const ValueForm> forms;
    Required required;
    Limit refusal;
    Limit minimum;
};

inline constexpr ValueForm encoder_filter_forms[] = {encoder_filter};
inline constexpr ValueForm plain_number_forms[] = {plain_number};
inline constexpr ValueForm voltage_forms[] = {voltage_code};
inline constexpr ValueForm position32_forms[] = {position32};
inline constexpr ValueForm error_limit_forms[] = {error_limit};
inline constexpr ValueForm move_forms[] = {q15_word, integer32, q16_16};
inline constexpr ValueForm timed_move_forms[] = {q15_word, integer32, count23};
inline constexpr ValueForm timed_segment_forms[] = {count23, count23, integer32};
inline constexpr ValueForm fast_move_forms[] = {q15_word, q16_16, integer32, integer32};
inline constexpr ValueForm circle_forms[] = {integer32, integer32, integer32, q16_16, integer32, integer32};
inline constexpr ValueForm linear_forms[] = {integer32, q16_16};
inline constexpr ValueForm linear_s_forms[] = {q15_word, integer32, q16_16, integer32};
inline constexpr ValueForm linear_t_forms[] = {integer32, count23};
inline constexpr ValueForm ratio_forms[] = {ratio};
inline constexpr ValueForm ratio_position_forms[] = {ratio, integer32};
inline constexpr ValueForm cam_forms[] = {cam_word, cam_word};
inline constexpr ValueForm cam_position_forms[] = {integer32, cam_word, cam_word};
inline constexpr ValueForm cam_point_forms[] = {any_word, any_word, any_word, integer32, integer32};
inline constexpr ValueForm loop_gain4_forms[] = {loop_gain, loop_gain, loop_gain, loop_gain};
inline constexpr ValueForm loop_gain_forms[] = {loop_gain};
inline constexpr ValueForm integral_limit_forms[] = {integral_limit};
inline constexpr ValueForm notch_forms[] = {notch_axis, notch_setting, notch_flag};
inline constexpr ValueForm velocity_forms[] = {q16_16};
inline constexpr ValueForm acceleration_forms[] = {acceleration};
inline constexpr ValueForm break_output_forms[] = {break_output, break_output, break_output, break_output};
inline constexpr ValueForm reset_forms[] = {reset_word};
inline constexpr ValueForm switch_forms[] = {vector_switch};
inline constexpr ValueForm spline_scale_forms[] = {spline_factor, spline_integer};
inline constexpr ValueForm spline_forms[] = {spline_points, spline_points, spline_coefficient, spline_divisor};
inline constexpr ValueForm table_number_forms[] = {table_number};
inline constexpr ValueForm word16_forms[] = {word16};
inline constexpr ValueForm current_limit_forms[] = {current_limit};
inline constexpr ValueForm current_gain_forms[] = {current_gain, current_gain, current_gain};
inline constexpr ValueForm motor_type_forms[] = {motor_type};
inline constexpr ValueForm pwm_forms[] = {pwm_frequency};
inline constexpr ValueForm encoder_forms[] = {encoder_lines, encoder_shift, encoder_flag};
inline constexpr ValueForm output_gain_forms[] = {output_gain};

inline constexpr ValueList value_lists[] = {
#define VALUE_LIST(statement_code, command, header, mask_words, forms, required, refusal, minimum) \
    {TokenKind::statement_code, command_code::command, Header::header, mask_words, forms, required, refusal, minimum},
#include "motion/value_lists.def"
#undef VALUE_LIST
};

}  // namespace vorn::value_list_rows
