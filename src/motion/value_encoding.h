// How a number of a value form is checked and becomes words: the words a
// form's words stand for, its check of the number as written and the encodings.
// The value readers compile with them; reading a download file back tries its
// candidate numbers through the same steps.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "motion/command_words.h"
#include "motion/value_forms.h"

namespace vorn {

// The value a word stands for in a form that takes words.
inline std::optional<double> word_value(Accept accept, TokenKind kind) {
    using enum TokenKind;
    switch (accept) {
    case Accept::switch_state:
        if (kind == ON) return 1;
        if (kind == OFF) return 0;
        return std::nullopt;
    case Accept::autostart_state:
        if (kind == ON) return 85;
        if (kind == OFF) return 0;
        return std::nullopt;
    case Accept::motor_type:
        if (kind == AC_IND) return 1;
        if (kind == BRUSHLESS_DC) return 49;
        if (kind == DC) return 0;
        return std::nullopt;
    default: return std::nullopt;
    }
}

inline bool is_power_of_two_up_to(double x, int highest) {
    for (int code = 1; code <= highest; code *= 2)
        if (x == code) return true;
    return false;
}

// The form's check of a number as written, before any scaling.
inline bool passes_check(int reset_signature, const ValueForm& form, double x) {
    switch (form.accept) {
    case Accept::number: return form.range.contains(x);
    case Accept::single_axis: return is_power_of_two_up_to(x, 128);
    case Accept::probe_input: return is_power_of_two_up_to(x, 8);
    case Accept::reset_signature: return truncate_number(x) == reset_signature;
    case Accept::switch_state: return x == 0 || x == 1;
    default: return false;  // forms that take words only
    }
}

inline void append_integer32(Instruction& instruction, int64_t value) {
    const auto bits = static_cast<uint32_t>(value);
    instruction.append(static_cast<int32_t>(bits & 0xFFFF));
    instruction.append(static_cast<int32_t>(bits >> 16));
}

// d / c * 2^19 for the encoder's c lines and d shift; 0 when c is 0 (no finite quotient).
inline int64_t encoder_gain(std::span<const int64_t> group) {
    if (group.size() < 2 || group[0] == 0) return 0;
    return truncate_number(static_cast<double>(group[1]) / static_cast<double>(group[0]) * 524288);
}

inline void encode_number(Instruction& instruction, Encoding encoding, double value, std::span<const int64_t> group) {
    const int64_t number = truncate_number(value);
    switch (encoding) {
    case Encoding::word: instruction.append(static_cast<int32_t>(number)); return;
    case Encoding::integer32: append_integer32(instruction, number); return;
    case Encoding::byte_pair: append_byte_pair(instruction, number); return;
    case Encoding::four_bytes: {
        const auto bits = static_cast<uint32_t>(number);
        append_byte_pair(instruction, bits & 0xFFFF);
        append_byte_pair(instruction, bits >> 16);
        return;
    }
    case Encoding::word_and_zero:
        instruction.append(static_cast<int32_t>(number));
        instruction.append(0);
        return;
    case Encoding::low_byte:
        instruction.append(static_cast<int32_t>(truncate_number(static_cast<float>(value)) & 0xFF));
        return;
    case Encoding::current_limit: {
        // Single-precision operands, multiplied in extended precision.
        const long double product = static_cast<long double>(static_cast<float>(value)) * 5.11F;
        append_byte_pair(instruction, static_cast<int64_t>(product));
        return;
    }
    case Encoding::pwm_period: append_byte_pair(instruction, truncate_number(6400000 / value - 1)); return;
    case Encoding::encoder_tail:
        instruction.append(static_cast<int32_t>(number));
        append_byte_pair(instruction, encoder_gain(group));
        return;
    }
}

}  // namespace vorn
