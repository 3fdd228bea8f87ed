// Value forms: how one argument of a controller command is accepted, checked,
// scaled and laid out in words. Every value position of every motion statement
// is one of the forms below; the list readers pick them by position.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "compile/context.h"
#include "motion/command_words.h"

namespace vorn {

enum class Accept : uint8_t {
    number,           // a number within the form's range
    single_axis,      // a number equal to one of the single-axis codes 1, 2, 4, ..., 128
    probe_input,      // a number equal to 1, 2, 4 or 8
    reset_signature,  // a number whose truncation is the controller's reset signature
    switch_state,     // the number 0 or 1, or the word on (1) or off (0)
    autostart_state,  // the word on (85) or off (0)
    motor_type,       // ac_ind (1), brushless_dc (49) or dc (0)
};

// The words a number becomes; r is the accepted (scaled, converted) value.
enum class Encoding : uint8_t {
    word,           // trunc(r): only its low 16 bits reach the file
    integer32,      // trunc(r) as a 32-bit two's complement, low half first
    byte_pair,      // trunc(r): bits 0-7, then bits 8-15
    four_bytes,     // trunc(r) as a 32-bit two's complement: bits 0-7, 8-15, 16-23, 24-31
    word_and_zero,  // trunc(r), then 0
    low_byte,       // bits 0-7 of trunc(r), r held in single precision
    current_limit,  // byte pair of trunc(r * 5.11), both factors in single precision
    pwm_period,     // byte pair of trunc(6400000 / r - 1)
    encoder_tail,   // trunc(r), then the byte pair of trunc(d / c * 2^19) from the group's c and d
};

constexpr int number_width(Encoding encoding) {
    switch (encoding) {
    case Encoding::word:
    case Encoding::low_byte: return 1;
    case Encoding::encoder_tail: return 3;
    case Encoding::four_bytes: return 4;
    default: return 2;
    }
}

struct Range {
    enum Ends : uint8_t { closed, open, closed_open };
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    Ends ends = closed;

    constexpr bool contains(double x) const {
        switch (ends) {
        case open: return x > low && x < high;
        case closed_open: return x >= low && x < high;
        default: return x >= low && x <= high;
        }
    }
};

struct ValueForm {
    Accept accept = Accept::number;
    Range range{};
    Message refusal_message = Message::NUMBER_OUT_OF_RANGE;  // a number that fails the check (at the number)
    Message not_value_message = Message::NUMBER_EXPECTED;    // a token that is no value of the form (at it)
    // A user variable where none may stand; NO_ERROR: not_value_message.
    Message variable_message = Message::NO_ERROR;
    bool variable = false;       // a user variable may stand here (one word, N - 1)
    double scale = 1;            // applied to decimal numbers after the check
    bool scale_hex = false;      // hexadecimal numbers are scaled too (else taken raw)
    Message zero_message = Message::NO_ERROR;  // refused when the scaled number truncates to 0 (NO_ERROR: never)
    // The range (and conversion) the scaled number must pass, as numeric_argument
    // checks it: message 9 at the current position. Empty: no second check.
    std::optional<ArgumentKind> scaled_range;
    Encoding encoding = Encoding::word;
};

constexpr int width_of(const ValueForm& form) { return number_width(form.encoding); }

namespace forms {

using enum ArgumentKind;

constexpr double max_number = 2147483647;

// Point-to-point moves and interpolation.
inline constexpr ValueForm q15_word{.range = {0, 65536}, .variable = true, .scale = 32768,
                                   .scaled_range = SIGNED_65536};
inline constexpr ValueForm integer32{.range = {-max_number, max_number}, .variable = true,
                                     .scaled_range = INTEGER_32BIT, .encoding = Encoding::integer32};
inline constexpr ValueForm q16_16{.range = {-67108864, 67108864}, .variable = true, .scale = 65536,
                                  .scaled_range = Q16_16_VALUE, .encoding = Encoding::integer32};
inline constexpr ValueForm count23{.range = {0, 8388607}, .variable = true, .scaled_range = INTEGER_32BIT,
                                   .encoding = Encoding::integer32};

// Simple per-axis value lists. Their first check leaves out the bounds themselves.
inline constexpr ValueForm position32{.range = {-max_number, max_number, Range::open}, .variable = true,
                                      .scaled_range = INTEGER_32BIT, .encoding = Encoding::integer32};
inline constexpr ValueForm voltage_code{.range = {-max_number, max_number, Range::open}, .variable = true,
                                        .scaled_range = VOLTAGE};
inline constexpr ValueForm word16{.range = {-max_number, max_number, Range::open}, .variable = true,
                                  .scaled_range = WORD_16BIT};
inline constexpr ValueForm error_limit{.range = {-32768, 32767}, .variable = true, .scaled_range = INTEGER_32BIT};
inline constexpr ValueForm plain_number{};
inline constexpr ValueForm encoder_filter{.range = {0, 65535}, .encoding = Encoding::byte_pair};

// Gearing and cams.
inline constexpr ValueForm ratio{.range = {-256, 255.9921875}, .refusal_message = Message::RATIO_TOO_LARGE,
                                 .variable = true, .scale = 128, .scale_hex = true,
                                 .zero_message = Message::RATIO_TOO_SMALL};
inline constexpr ValueForm cam_word{.range = {0, 32767}, .variable = true, .scaled_range = INTEGER_32BIT};
inline constexpr ValueForm any_word{.range = {-max_number, max_number}, .variable = true,
                                    .scaled_range = INTEGER_32BIT};

// Servo loop and motion parameters.
inline constexpr ValueForm loop_gain{.range = {0, 32767}, .variable = true};
inline constexpr ValueForm acceleration{.range = {0, 65536}, .variable = true, .scale = 32768, .scale_hex = true,
                                        .scaled_range = SIGNED_65536};
inline constexpr ValueForm break_output{.range = {0, 65535}, .variable = true, .scaled_range = INTEGER_32BIT};
inline constexpr ValueForm integral_limit{.range = {0, 14}, .scaled_range = UNCHECKED, .encoding = Encoding::low_byte};
inline constexpr ValueForm notch_axis{.accept = Accept::single_axis, .refusal_message = Message::INVALID_AXES_CODE,
                                      .not_value_message = Message::SYNTAX_ERROR,
                                      .variable_message = Message::NUMBER_EXPECTED};
inline constexpr ValueForm notch_setting{.range = {0, 1650}, .not_value_message = Message::SYNTAX_ERROR,
                                         .variable = true};
inline constexpr ValueForm notch_flag{.range = {0, 1}, .not_value_message = Message::SYNTAX_ERROR,
                                      .variable_message = Message::NUMBER_EXPECTED};
inline constexpr ValueForm reset_word{.accept = Accept::reset_signature,
                                      .refusal_message = Message::WRONG_RESET_SIGNATURE};

// Vectors, cubic splines and tables.
inline constexpr ValueForm vector_switch{.accept = Accept::switch_state, .refusal_message = Message::INVALID_CONSTANT,
                                         .not_value_message = Message::INVALID_CONSTANT,
                                         .encoding = Encoding::word_and_zero};
inline constexpr ValueForm spline_factor{.range = {-2, 2, Range::closed_open},
                                         .refusal_message = Message::WRONG_NUMBER_OF_POINTS, .variable = true,
                                         .scale = 16384, .scale_hex = true, .encoding = Encoding::byte_pair};
inline constexpr ValueForm spline_integer{.range = {-max_number, max_number}, .variable = true,
                                          .scaled_range = INTEGER_32BIT, .encoding = Encoding::four_bytes};
inline constexpr ValueForm spline_points{.range = {0, 2000}, .refusal_message = Message::WRONG_NUMBER_OF_POINTS,
                                         .not_value_message = Message::SYNTAX_ERROR, .variable = true};
inline constexpr ValueForm spline_coefficient{.range = {0, 32767}, .not_value_message = Message::SYNTAX_ERROR,
                                              .variable = true};
inline constexpr ValueForm spline_divisor{.range = {1, 255}, .not_value_message = Message::SYNTAX_ERROR,
                                          .variable = true};
inline constexpr ValueForm table_number{.range = {1, 128}, .scaled_range = UNCHECKED, .encoding = Encoding::low_byte};

// Motors and current loop.
inline constexpr ValueForm current_limit{.range = {0, 100}, .scaled_range = UNCHECKED,
                                         .encoding = Encoding::current_limit};
inline constexpr ValueForm current_gain{.range = {0, 32767}, .encoding = Encoding::byte_pair};
inline constexpr ValueForm motor_type{.accept = Accept::motor_type, .refusal_message = Message::INVALID_CONSTANT,
                                      .not_value_message = Message::INVALID_CONSTANT,
                                      .encoding = Encoding::word_and_zero};
inline constexpr ValueForm pwm_frequency{.range = {1000, 31000}, .scaled_range = UNCHECKED,
                                         .encoding = Encoding::pwm_period};
inline constexpr ValueForm encoder_lines{.range = {0, 32767}, .encoding = Encoding::byte_pair};
inline constexpr ValueForm encoder_shift{.range = {0, 40}};
inline constexpr ValueForm encoder_flag{.range = {0, 1}, .encoding = Encoding::encoder_tail};
inline constexpr ValueForm output_gain{.range = {0, 4}, .variable = true, .scaled_range = INTEGER_32BIT};

// Fixed arguments of single commands.
inline constexpr ValueForm any_axes{.not_value_message = Message::INVALID_AXES_CODE};
inline constexpr ValueForm some_axes{.range = {1, 255}, .not_value_message = Message::INVALID_AXES_CODE};
inline constexpr ValueForm single_axis{.accept = Accept::single_axis, .not_value_message = Message::INVALID_AXES_CODE};
inline constexpr ValueForm on_off_flag{.range = {0, 1}, .not_value_message = Message::INVALID_AXES_CODE};
inline constexpr ValueForm probe_input{.accept = Accept::probe_input, .refusal_message = Message::INVALID_M};
inline constexpr ValueForm vector_number{.range = {0, 255}};
inline constexpr ValueForm view_axes{.range = {1, 15}, .refusal_message = Message::INVALID_AXES_CODE,
                                     .not_value_message = Message::INVALID_AXES_CODE};
inline constexpr ValueForm view_mode{.range = {0, 7}, .refusal_message = Message::INVALID_M,
                                     .not_value_message = Message::INVALID_M};
inline constexpr ValueForm block_rate{.range = {5, 511}, .refusal_message = Message::INVALID_BLOCK_RATE,
                                      .not_value_message = Message::INVALID_BLOCK_RATE, .variable = true};
inline constexpr ValueForm autostart_state{.accept = Accept::autostart_state, .refusal_message = Message::SYNTAX_ERROR,
                                           .not_value_message = Message::SYNTAX_ERROR};

}  // namespace forms

// The numbers, as written in decimal in the source, that pass a form of
// Accept::number: its own check and, where the number is read again after
// scaling, the reader's range over the scale.
Range written_range(const ValueForm& form);

// A value read for a form. A failure has been reported and left the token kind ERROR.
struct ReadValue {
    bool ok = false;
    bool variable = false;  // a user variable took the position
    int64_t number = 0;     // the truncated number otherwise
};

// Whether the token is of a kind the form takes (a number, a user variable where
// allowed, one of the form's words), before any check of the value.
bool could_take(const ValueForm& form, TokenKind kind);

// Takes the current token as a value of the form and appends its words.
// `group` holds the truncated numbers of the earlier positions of the same group.
ReadValue append_value(Context& context, const ValueForm& form, std::span<const int64_t> group);

}  // namespace vorn
