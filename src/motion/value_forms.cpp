#include "motion/value_forms.h"

#include <optional>

#include "motion/command_words.h"

namespace vorn {
namespace {

// The value a word stands for in a form that takes words.
std::optional<double> word_value(Accept accept, TokenKind kind) {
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

bool is_power_of_two_up_to(double x, int highest) {
    for (int code = 1; code <= highest; code *= 2)
        if (x == code) return true;
    return false;
}

// The form's check of a number as written, before any scaling.
bool passes_check(const Context& context, const ValueForm& form, double x) {
    switch (form.accept) {
    case Accept::number: return form.range.contains(x);
    case Accept::single_axis: return is_power_of_two_up_to(x, 128);
    case Accept::probe_input: return is_power_of_two_up_to(x, 8);
    case Accept::reset_signature: return truncate_number(x) == context.options.settings.reset_signature;
    case Accept::switch_state: return x == 0 || x == 1;
    default: return false;  // forms that take words only
    }
}

void append_integer32(Instruction& instruction, int64_t value) {
    const auto bits = static_cast<uint32_t>(value);
    instruction.append(static_cast<int32_t>(bits & 0xFFFF));
    instruction.append(static_cast<int32_t>(bits >> 16));
}

// d / c * 2^19 for the encoder's c lines and d shift; 0 when c is 0 (no finite quotient).
int64_t encoder_gain(std::span<const int64_t> group) {
    if (group.size() < 2 || group[0] == 0) return 0;
    return truncate_number(static_cast<double>(group[1]) / static_cast<double>(group[0]) * 524288);
}

void encode(Instruction& instruction, Encoding encoding, double value, std::span<const int64_t> group) {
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

}  // namespace

bool could_take(const ValueForm& form, TokenKind kind) {
    return kind == TokenKind::NUMBER || (is_user_variable(kind) && form.variable) || word_value(form.accept, kind).has_value();
}

Range written_range(const ValueForm& form) {
    if (!form.scaled_range) return form.range;
    const ArgumentRange read =
        written_argument_range(*form.scaled_range, form.scale, form.range.low, form.range.high);
    // An end the reader moved inward is its own, included; an end the form keeps keeps its kind.
    const bool low_open = form.range.ends == Range::open && read.low == form.range.low;
    const bool high_open = form.range.ends != Range::closed && read.high == form.range.high;
    const Range::Ends ends = low_open && high_open ? Range::open : high_open ? Range::closed_open : Range::closed;
    return {read.low, read.high, ends};
}

ReadValue append_value(Context& context, const ValueForm& form, std::span<const int64_t> group) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (is_user_variable(scanner.kind) && form.variable) {
        instruction.append(user_variable_index(scanner.kind));
        return {.ok = true, .variable = true};
    }
    if (const std::optional<double> value = word_value(form.accept, scanner.kind)) {
        encode(instruction, form.encoding, *value, group);
        return {.ok = true, .number = truncate_number(*value)};
    }
    if (scanner.kind != TokenKind::NUMBER) {
        const bool refused_variable = is_user_variable(scanner.kind) && form.variable_message != Message::NO_ERROR;
        refuse_token(scanner, refused_variable ? form.variable_message : form.not_value_message);
        return {};
    }
    const double written = scanner.value;
    const double scale = scanner.hex && !form.scale_hex ? 1 : form.scale;
    if (!passes_check(context, form, written)) {
        std::optional<AcceptedRange> accepted;
        if (form.accept == Accept::number) accepted = AcceptedRange{form.range.low, form.range.high};
        refuse_token(scanner, form.refusal_message, accepted);
        return {};
    }
    const double scaled = written * scale;
    if (form.zero_message != Message::NO_ERROR && truncate_number(scaled) == 0) {
        refuse_token(scanner, form.zero_message);
        return {};
    }
    double accepted = scaled;
    if (form.scaled_range) {
        accepted = form.accept == Accept::number
                       ? scanner.numeric_argument(*form.scaled_range, scaled, scale, form.range.low, form.range.high)
                       : scanner.numeric_argument(*form.scaled_range, scaled, scale);
        if (scanner.kind == TokenKind::ERROR) return {};
    }
    encode(instruction, form.encoding, accepted, group);
    return {.ok = true, .number = truncate_number(accepted)};
}

}  // namespace vorn
