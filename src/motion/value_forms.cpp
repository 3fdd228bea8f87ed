/*
 * Turns the scanner's current token into the instruction words of a value form. append_value tries
 * a user variable first, then one of the form's words, then a number, which is checked as written,
 * scaled, range-checked again where the form asks for it, and encoded. The caller must already
 * have advanced to the token. written_range works the second check back to the numbers as written
 * in the source.
 */
#include "motion/value_forms.h"

#include <optional>

#include "motion/command_words.h"
#include "motion/value_encoding.h"

namespace vorn {

bool could_take(const ValueForm& form, TokenKind kind) {
    return kind == TokenKind::NUMBER || (is_user_variable(kind) && form.variable) || word_value(form.accept, kind).has_value();
}

Range written_range(const ValueForm& form) {
    if (!form.scaled_range) return form.range;
    const ArgumentRange read =
        written_argument_range(*form.scaled_range, form.scale, form.range.low, form.range.high);
    // An end the reader moved inward is its own, included; an end the form keeps keeps its kind.
    const bool low_open = form.range.ends == Range::open && read.low == form.range.low;
    // Both open and closed_open leave out the high end.
    const bool high_open = form.range.ends != Range::closed && read.high == form.range.high;
    const Range::Ends ends = low_open && high_open ? Range::open : high_open ? Range::closed_open : Range::closed;
    return {read.low, read.high, ends};
}

ReadValue append_value(Context& context, const ValueForm& form, std::span<const int64_t> group) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    // A variable's value is unknown here, so no range check applies and it takes one word whatever
    // the encoding: var5 appends 4.
    if (is_user_variable(scanner.kind) && form.variable) {
        instruction.append(user_variable_index(scanner.kind));
        return {.ok = true, .variable = true};
    }
    // Words skip the checks and scaling below; "on" as an autostart state is encoded as 85
    // directly.
    if (const std::optional<double> value = word_value(form.accept, scanner.kind)) {
        encode_number(instruction, form.encoding, *value, group);
        return {.ok = true, .number = truncate_number(*value)};
    }
    if (scanner.kind != TokenKind::NUMBER) {
        const bool refused_variable = is_user_variable(scanner.kind) && form.variable_message != Message::NO_ERROR;
        refuse_token(scanner, refused_variable ? form.variable_message : form.not_value_message);
        return {};
    }
    const double written = scanner.value;
    // With the scale 32768, decimal 0.5 becomes 16384, while a hexadecimal number is taken as
    // already scaled unless the form sets scale_hex.
    const double scale = scanner.hex && !form.scale_hex ? 1 : form.scale;
    if (!passes_check(context.options.settings.reset_signature, form, written)) {
        std::optional<AcceptedRange> accepted;
        // Only Accept::number is checked against the range, so only then are there bounds to
        // report.
        if (form.accept == Accept::number) accepted = AcceptedRange{form.range.low, form.range.high};
        refuse_token(scanner, form.refusal_message, accepted);
        return {};
    }
    const double scaled = written * scale;
    // With the ratio form's scale of 128, 0.005 gives 0.64, truncates to 0 and is refused; 0.01
    // gives 1.28 and stands.
    if (form.zero_message != Message::NO_ERROR && truncate_number(scaled) == 0) {
        refuse_token(scanner, form.zero_message);
        return {};
    }
    double accepted = scaled;
    if (form.scaled_range) {
        accepted = form.accept == Accept::number
                       ? scanner.numeric_argument(*form.scaled_range, scaled, scale, form.range.low, form.range.high)
                       : scanner.numeric_argument(*form.scaled_range, scaled, scale);
        // The second check reports failure through the token kind, so this test must come before
        // any word is appended.
        if (scanner.kind == TokenKind::ERROR) return {};
    }
    encode_number(instruction, form.encoding, accepted, group);
    // The number returned is the scaled one, not the number as written.
    return {.ok = true, .number = truncate_number(accepted)};
}

}  // namespace vorn
