/*
 * Turns the words of one command instruction back into the source statement that produces them.
 * The layout is read forward, but each number is found by guess and proof: estimate inverts the
 * encoding roughly, and number_text keeps only a text that gives_words encodes back to the same
 * words. command_text picks the reader by hllcode and first word; the list and fixed readers hand
 * their values to values_text, which calls number_text for each one that is not a variable. An
 * empty optional from any step passes up to the caller, so a partly read instruction yields no
 * text. The settings take part in the checks and in the number of masks, so they decide the result
 * too.
 */
#include "decompile/command_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decompile/keyword_names.h"
#include "decompile/number_text.h"
#include "motion/fixed_argument_rows.h"
#include "motion/value_encoding.h"
#include "motion/value_list_checks.h"
#include "motion/value_list_rows.h"
#include "output/format.h"
#include "output/hllcodes.h"

namespace vorn::decompile {
namespace {

using std::optional;
using std::string;


// Whether the words in `instruction` are `wanted`.
bool holds_words(const Instruction& instruction, std::span<const uint16_t> wanted) {
    // The counts are compared first so that the loop reads no word the instruction lacks. Only the
    // low 16 bits count: a word of -1 equals 0xFFFF.
    if (instruction.word_count != static_cast<int>(wanted.size())) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (static_cast<uint16_t>(instruction.words[i]) != wanted[i]) return false;
    return true;
}

// Whether a number written as `written` (hexadecimal or not) becomes the
// words `wanted` in the form, as the value reader checks, scales and encodes it.
bool gives_words(const ValueForm& form, double written, bool hex, std::span<const int64_t> group,
                 const CompileSettings& settings, std::span<const uint16_t> wanted) {
    // This check sees the number as written, before any scaling; the range further down sees it
    // after.
    if (!passes_check(settings.reset_signature, form, written)) return false;
    // A hexadecimal number is taken as the raw value unless the form scales hexadecimal too: with
    // scale 10, decimal 5 becomes 50 but 0x5 stays 5.
    const double scale = hex && !form.scale_hex ? 1 : form.scale;
    const double scaled = written * scale;
    if (form.zero_message != Message::NO_ERROR && truncate_number(scaled) == 0) return false;
    double accepted = scaled;
    if (form.scaled_range) {
        // Volts become their code before the comparison, because the range is in the units that
        // are encoded. Both bounds are themselves accepted.
        accepted = *form.scaled_range == ArgumentKind::VOLTAGE ? volts_to_code(scaled) : scaled;
        ArgumentRange range{};
        if (!argument_range(*form.scaled_range, range) || accepted < range.low || accepted > range.high)
            return false;
    }
    Instruction instruction;
    encode_number(instruction, form.encoding, accepted, group);
    return holds_words(instruction, wanted);
}

// A first guess at the number whose words are `words`: their integer over the scale.
double estimate(const ValueForm& form, std::span<const uint16_t> words) {
    // Encodings without a case below use the first word alone.
    double integer = words[0];
    switch (form.encoding) {
    // The low word comes first, and the cast restores the sign: 0xFFFF, 0xFFFF gives -1.
    case Encoding::integer32: integer = static_cast<int32_t>(words[0] | (static_cast<uint32_t>(words[1]) << 16)); break;
    // One byte a word, low byte first: 0x34, 0x12 gives 4660, and 0xFF, 0xFF gives -1.
    case Encoding::byte_pair: integer = static_cast<int16_t>(words[0] | (words[1] << 8)); break;
    case Encoding::four_bytes:
        integer = static_cast<int32_t>(words[0] | (words[1] << 8) | (words[2] << 16) | (static_cast<uint32_t>(words[3]) << 24));
        break;
    // This case and the next return at once, since their formulas already yield the written number
    // and the form's scale must not divide it again.
    case Encoding::current_limit: return (words[0] | (words[1] << 8)) / 5.11 + 0.05;
    case Encoding::pwm_period: return 6400000 / ((words[0] | (words[1] << 8)) + 1.5);
    default: break;
    }
    if (form.scaled_range == ArgumentKind::VOLTAGE)
        return (integer >= 32768 ? integer - 65536 + 0.5 : integer + 0.5) / 3276.8;
    if (form.scaled_range == ArgumentKind::WORD_16BIT || form.encoding == Encoding::word)
        if (integer >= 32768 && form.range.low < 0) integer -= 65536;
    // Half a unit away from zero keeps the product from falling just short of the integer: 100 at
    // scale 10 gives 10.05, which scales to 100.5 and truncates to 100. At scale 1 the integer is
    // already exact.
    const double nudge = form.scale == 1 ? 0 : 0.5;
    return (integer + (integer < 0 ? -nudge : nudge)) / form.scale;
}

// The number of a form that gives `words`: the shortest decimal, else the raw value in hexadecimal.
optional<string> number_text(const ValueForm& form, std::span<const uint16_t> words, std::span<const int64_t> group,
                             const CompileSettings& settings, int64_t& truncated) {
    auto fits = [&](double x) { return gives_words(form, x, false, group, settings, words); };
    // These forms are written as keywords. The first one whose encoding matches wins, and there is
    // no fallback to a number when none does.
    if (form.accept == Accept::switch_state || form.accept == Accept::autostart_state || form.accept == Accept::motor_type) {
        for (TokenKind word : {TokenKind::ON, TokenKind::OFF, TokenKind::AC_IND, TokenKind::BRUSHLESS_DC, TokenKind::DC}) {
            const optional<double> value = word_value(form.accept, word);
            if (!value) continue;
            Instruction instruction;
            encode_number(instruction, form.encoding, *value, group);
            if (holds_words(instruction, words)) {
                truncated = truncate_number(*value);
                return string(keyword_text(word));
            }
        }
        return std::nullopt;
    }
    if (optional<string> text = shortest_text(estimate(form, words), fits)) {
        // Taken from the text, not from the estimate, so that later values of the group are
        // encoded against the number a reader of this text would get.
        const double written = scanned_value(*text);
        truncated = truncate_number(form.scaled_range == ArgumentKind::VOLTAGE ? volts_to_code(written) : written * form.scale);
        return text;
    }
    // Hexadecimal can reach words that decimal can't only where it skips a scale other than 1.
    if (!form.scale_hex && form.scale != 1) {
        const double raw = estimate(form, words) * form.scale;
        const auto integer = static_cast<int64_t>(std::round(raw));
        // The candidate must be non-negative and pass the same proof as a decimal one, here with
        // hex set so that the scale is left out.
        if (integer >= 0 && gives_words(form, static_cast<double>(integer), true, group, settings, words)) {
            truncated = integer;
            return format("0x%llX", static_cast<unsigned long long>(integer));
        }
    }
    return std::nullopt;
}

// The values of a list from word `at` on: user variables where the mask says, else numbers of each position's form.
optional<string> values_text(std::span<const ValueForm> forms, std::span<const uint16_t> w, size_t at, int count,
                             uint32_t mask, bool variable_flags, const CompileSettings& settings, int& values_read) {
    string text;
    // Indexed by position within the forms, so a list may have at most eight forms.
    std::array<int64_t, 8> group{};
    values_read = 0;
    while (at < w.size() || values_read < count) {
        // A negative count sets no limit: the values then run to the end of the words.
        if (count >= 0 && values_read >= count) break;
        const size_t position = static_cast<size_t>(values_read) % forms.size();
        const ValueForm& form = forms[position];
        if (at >= w.size()) return std::nullopt;
        if (variable_flags) {
            if (w[at] > 1) return std::nullopt;
            mask = w[at] == 1 ? 1 : 0;
            ++at;
            values_read = 0;
        }
        string value;
        // Only the first 32 values have a mask bit; the test also keeps the shift below the width
        // of the mask.
        if (values_read < 32 && (mask >> values_read) & 1) {
            if (!form.variable || at >= w.size() || w[at] >= user_variables) return std::nullopt;
            // The word counts variables from 0 and the source from 1: word 0 is var1.
            value = "var" + std::to_string(w[at] + 1);
            ++at;
            // A variable's value is unknown here, so it stands as 0 for the rest of its group.
            group[position] = 0;
        } else {
            const auto width = static_cast<size_t>(width_of(form));
            if (at + width > w.size()) return std::nullopt;
            int64_t truncated = 0;
            // A number may depend on the earlier ones of its own group only: with three forms, the
            // fifth value has position 1 and sees just the fourth.
            optional<string> number = number_text(form, w.subspan(at, width), std::span(group).first(position), settings, truncated);
            if (!number) return number;
            value = *number;
            group[position] = truncated;
            at += width;
        }
        // Every value brings its own separator, which callers cut off when nothing precedes the
        // first.
        text += ", " + value;
        ++values_read;
        if (variable_flags) break;
    }
    // Words left over mean that the layout was misread, so no text is given.
    if (at != w.size()) return std::nullopt;
    return text;
}

// The header words as the value list's reader accepts them.
bool header_stands(value_list_rows::Header header, std::span<const uint16_t> h) {
    using namespace value_list_rows;
    switch (header) {
    case Header::master_slave:
    case Header::master_slave_gear_probe:
    case Header::master_slave_cam_probe:
        if (!is_master(h[0]) || !slaves_exclude_master(h[0], h[1])) return false;
        return header == Header::master_slave || is_probe_input(h[2]);
    case Header::block_code: return is_block_code(h[0]);
    case Header::two_axes: return is_two_axes(h[0]);
    // Only a word that widening leaves unchanged stands.
    case Header::paired_axes: return h[0] == widened_to_pairs(h[0]);
    default: return true;
    }
}

// The words are the command code, the header, the variable masks, then the values: with two header
// words and one mask word, values start at word 4. After reading them, the function repeats the
// limits on their number, so that it gives no text for a list those limits refuse.
optional<string> value_list_text(const value_list_rows::ValueList& list, std::span<const uint16_t> w,
                                  const CompileSettings& settings) {
    using namespace value_list_rows;
    const size_t header = static_cast<size_t>(header_words(list.header));
    const size_t first_value = 1 + header + static_cast<size_t>(list.mask_words);
    if (w.size() < first_value || !header_stands(list.header, w.subspan(1, header))) return std::nullopt;
    string text;
    for (size_t i = 0; i < header; ++i) text += (i ? ", " : "") + std::to_string(w[1 + i]);
    const int64_t counted = header > 0 ? w[static_cast<size_t>(counted_header_word(list.header))] : 0;
    uint32_t mask = 0;
    // The low mask word comes first; a second one supplies the bits for values 17 to 32.
    for (int i = 0; i < list.mask_words; ++i) mask |= static_cast<uint32_t>(w[1 + header + static_cast<size_t>(i)]) << (16 * i);
    const int required = required_values(list, counted);
    int values = 0;
    optional<string> rest = values_text(list.forms, w, first_value, required, mask, false, settings, values);
    if (!rest || values != required) return std::nullopt;
    const auto word_count = static_cast<int>(w.size());
    if (below_minimum(list.minimum, values, word_count)) return std::nullopt;
    if (values > 0) {
        // The bound that refuses values must let the last one through.
        const int last = values - 1;
        const bool last_is_variable = last < 32 && ((mask >> last) & 1) != 0;
        const int last_width = last_is_variable ? 1 : width_of(list.forms[static_cast<size_t>(last) % list.forms.size()]);
        // The bound is asked about the state before the last value: five one-word values in seven
        // words are tested as 4 values and 6 words.
        if (bound_reached(list.refusal, last, word_count - last_width)) return std::nullopt;
    }
    // A bit set past the last value marks a variable that isn't there: 3 values with mask 8 are
    // refused. From 32 values on, every bit belongs to a value.
    if (mask >> std::min(values, 31) != 0 && values < 32) return std::nullopt;
    text += *rest;
    if (header == 0 && text.starts_with(", ")) text.erase(0, 2);
    return string(keyword_text(list.statement)) + "(" + text + ")";
}

// Reads the arguments one at a time, each through its own call of values_text, so no number here
// is encoded against an earlier argument.
optional<string> fixed_text(const fixed_argument_rows::FixedCommand& command, std::span<const uint16_t> w,
                            const CompileSettings& settings) {
    string text;
    size_t at = 1;
    for (const ValueForm& argument : command.arguments) {
        uint32_t mask = 0;
        if (command.variable_flag) {
            if (at >= w.size() || w[at] > 1) return std::nullopt;
            // With flags, each argument is preceded by a word of its own, 1 for a variable and 0
            // for a number.
            mask = w[at++];
        }
        int values = 0;
        const size_t width = mask ? 1 : static_cast<size_t>(width_of(argument));
        if (at + width > w.size()) return std::nullopt;
        // The span is cut at this argument's end because values_text refuses leftover words; its
        // start is kept so that `at` still fits.
        optional<string> value = values_text(std::span(&argument, 1), w.first(at + width), at, 1, mask, false, settings, values);
        if (!value) return value;
        text += *value;
        at += width;
    }
    if (at != w.size()) return std::nullopt;
    if (command.final_check == fixed_argument_rows::FinalCheck::one_axis && selected_axes(static_cast<int16_t>(w[1])) != 1) return std::nullopt;
    if (command.final_check == fixed_argument_rows::FinalCheck::transfer_rate && w[1] > 3) return std::nullopt;
    if (text.starts_with(", ")) text.erase(0, 2);
    return string(keyword_text(command.statement)) + "(" + text + ")";
}

// Each mask takes two words of one byte each, low byte first. Without I/O expansions there are 2
// masks, so 4 words; with one expansion, 4 masks and 8 words. Any other length gives no text.
optional<string> masks_text(TokenKind statement, std::span<const uint16_t> w, const CompileSettings& settings) {
    const size_t masks = settings.io_expansion_count == 0 ? 2 : 4 * static_cast<size_t>(settings.io_expansion_count);
    if (w.size() != 2 * masks) return std::nullopt;
    string text = string(keyword_text(statement)) + "(";
    for (size_t i = 0; i < masks; ++i) {
        if (w[2 * i] > 255 || w[2 * i + 1] > 255) return std::nullopt;
        text += (i ? ", " : "") + std::to_string(w[2 * i] | (w[2 * i + 1] << 8));
    }
    return text + ")";
}

}  // namespace

// The two output statements are known by their hllcode and have masks from word 0 on; all others
// share one hllcode and are told apart by word 0, which is why INP_STATE skips it. The first row
// with the code decides: if its reader fails, no other row is tried.
optional<string> command_text(const InstructionView& instruction, const CompileSettings& settings) {
    const std::span<const uint16_t> w = instruction.words;
    if (instruction.hllcode == hllcode::output_on) return masks_text(TokenKind::OUTP_ON, w, settings);
    if (instruction.hllcode == hllcode::output_off) return masks_text(TokenKind::OUTP_OFF, w, settings);
    if (instruction.hllcode != hllcode::command || w.empty()) return std::nullopt;
    if (w[0] == command_code::inp_state) return masks_text(TokenKind::INP_STATE, w.subspan(1), settings);
    for (const value_list_rows::ValueList& list : value_list_rows::value_lists)
        if (list.command_code == w[0]) return value_list_text(list, w, settings);
    for (const fixed_argument_rows::FixedCommand& command : fixed_argument_rows::fixed_commands)
        if (command.command_code == w[0]) return fixed_text(command, w, settings);
    return std::nullopt;
}

}  // namespace vorn::decompile
