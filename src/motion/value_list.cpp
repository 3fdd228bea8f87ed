// The axis value list: "(", a header of axes codes, then the values, each read
// in the form of its position, the positions cycling per selected axis; the
// value mask marks the values given as user variables. Every statement of
// motion/value_lists.def is one row of parameters for this one reader.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "motion/command_words.h"
#include "motion/compilers.h"
#include "motion/value_forms.h"
#include "motion/value_list_checks.h"
#include "motion/value_list_rows.h"

namespace vorn {
namespace {

using namespace value_list_rows;

constexpr size_t max_positions = 8;

// The most words a row can write: the refusal bound stops the values before 99.
constexpr int longest_instruction(const ValueList& list) {
    // Each value counts as wide as the widest form, so the result may overstate the length but not
    // understate it.
    int widest = 0;
    for (const ValueForm& form : list.forms) widest = std::max(widest, width_of(form));
    const int header = 1 + header_words(list.header) + list.mask_words;
    // A words bound refuses only once word_count is above the count, so the last value may still
    // start at exactly count words: a bound of 90 with a widest form of 2 gives 92.
    if (list.refusal.unit == Unit::words) return std::max(header, list.refusal.count) + widest;
    return header + list.refusal.count * widest;
}

// compile_value_list relies on these rules without testing them at run time. An empty form group
// would make its modulo divide by zero, one longer than max_positions would overrun its group
// array, and a repeated command code would hide the later row from value_list_for, which takes the
// first match.
constexpr bool value_lists_are_sound() {
    for (const ValueList& list : value_lists) {
        if (list.forms.empty() || list.forms.size() > max_positions) return false;
        if (longest_instruction(list) > Instruction::max_words) return false;
        for (const ValueList& other : value_lists)
            if (&other != &list && other.command_code == list.command_code) return false;
    }
    return true;
}
static_assert(value_lists_are_sound(), "every value list fits one instruction and has its own command code");

// The code must belong to a row: the search result is dereferenced as it is.
const ValueList& value_list_for(int command_code) {
    return *std::find_if(std::begin(value_lists), std::end(value_lists),
                         [command_code](const ValueList& row) { return row.command_code == command_code; });
}

// A number token that must satisfy `valid`, with `message` for a token that is no number or fails.
std::optional<double> read_checked_number(Scanner& scanner, Message message, bool (*valid)(double)) {
    const std::optional<double> number = read_number(scanner, message);
    if (!number) return std::nullopt;
    if (!valid(*number)) {
        refuse_token(scanner, message);
        return std::nullopt;
    }
    // Comes back untruncated, so the predicate decides about fractions: is_probe_input truncates
    // first and takes 2.7 as 2, while is_block_code compares the number itself and refuses 3.5.
    return number;
}

// Master, slave and (for the probe variants) the probe input; gives the slave code.
std::optional<int64_t> read_master_slave(Context& context, Header header) {
    Scanner& scanner = context.scanner;
    const std::optional<double> master_number = read_number(scanner, Message::INVALID_AXES_CODE);
    if (!master_number) return std::nullopt;
    const int64_t master = truncate_number(*master_number);
    if (!is_master(master)) {
        refuse_token(scanner, Message::INVALID_MASTER);
        return std::nullopt;
    }
    if (!expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED)) return std::nullopt;
    const std::optional<double> slave_number = read_number(scanner, Message::INVALID_SLAVE);
    if (!slave_number) return std::nullopt;
    const int64_t slave = truncate_number(*slave_number);
    if (!slaves_exclude_master(master, slave)) {
        refuse_token(scanner, Message::INVALID_SLAVE);
        return std::nullopt;
    }
    // Written only once both codes have passed, and in this order: counted_header_word expects the
    // slaves in the second word after the command code.
    context.instruction.append(static_cast<int32_t>(master));
    context.instruction.append(static_cast<int32_t>(slave));
    if (header == Header::master_slave) return slave;

    if (!expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED)) return std::nullopt;
    const Message probe_message = header == Header::master_slave_gear_probe ? Message::INVALID_PROBE_INPUT : Message::INVALID_AXES_CODE;
    const std::optional<double> probe = read_checked_number(scanner, probe_message, is_probe_input);
    if (!probe) return std::nullopt;
    context.instruction.append(static_cast<int32_t>(truncate_number(*probe)));
    return slave;
}

// Reads the header into the words after the command code; gives the axes code
// whose axes the values are counted by.
std::optional<int64_t> read_header(Context& context, Header header) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    auto append_code = [&](int64_t code) {
        instruction.append(static_cast<int32_t>(code));
        return std::optional<int64_t>(code);
    };
    switch (header) {
    // Zero, not an empty optional, since compile_value_list takes an empty result as a refused
    // header and stops.
    case Header::none: return 0;
    case Header::master_slave:
    case Header::master_slave_gear_probe:
    case Header::master_slave_cam_probe: return read_master_slave(context, header);
    case Header::filter_and_axes: {
        const std::optional<double> filter = read_number(scanner, Message::INVALID_M);
        if (!filter) return std::nullopt;
        instruction.append(static_cast<int32_t>(truncate_number(*filter)));
        if (!expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED)) return std::nullopt;
        break;
    }
    case Header::block_code: {
        const std::optional<double> code = read_checked_number(scanner, Message::INVALID_AXES_CODE, is_block_code);
        if (!code) return std::nullopt;
        return append_code(truncate_number(*code));
    }
    default: break;
    }
    const std::optional<double> number =
        read_number(scanner, header == Header::axes_number ? Message::NUMBER_EXPECTED : Message::INVALID_AXES_CODE);
    if (!number) return std::nullopt;
    const int64_t code = truncate_number(*number);
    if (header == Header::two_axes && !is_two_axes(code)) {
        refuse_token(scanner, Message::INVALID_AXES_CODE);
        return std::nullopt;
    }
    if (header == Header::paired_axes) {
        // The instruction gets the widened code but the caller gets the one written, which is what
        // the values are counted by: 5 touches both pairs and is stored as 5 | 3 | 12 = 15, yet 5
        // is returned.
        instruction.append(static_cast<int32_t>(widened_to_pairs(code)));
        return code;
    }
    return append_code(code);
}

bool refuses(const Limit& refusal, const ValueForm& form, TokenKind kind, int values, const Instruction& instruction) {
    // Under a words or values bound, a token the form could not take passes on to append_value; a
    // values_due bound refuses whatever token comes once its count is reached.
    if (refusal.unit != Unit::values_due && !could_take(form, kind)) return false;
    return bound_reached(refusal, values, instruction.word_count);
}

}  // namespace

void compile_value_list(Context& context, int command_code) {
    const ValueList& list = value_list_for(command_code);
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!open_command(context, command_code)) return;
    const std::optional<int64_t> counted_code = read_header(context, list.header);
    if (!counted_code) return;
    // The mask is complete only after the last value, so its words are held here as zeros, between
    // header and values, and filled in at the end.
    const int first_mask_word = instruction.word_count;
    for (int i = 0; i < list.mask_words; ++i) instruction.append(0);

    const size_t group_size = list.forms.size();
    // Numbers of the current group by position. append_value is handed only those before its own
    // position, so leftovers from the previous group stay out of its reach.
    std::array<int64_t, max_positions> group{};
    uint32_t mask = 0;
    int values = 0;
    bool separator_expected = list.header != Header::none;
    for (;;) {
        scanner.next_token();
        if (scanner.kind == TokenKind::ERROR) return;
        if (separator_expected) {
            if (scanner.kind == TokenKind::RPAREN) break;
            if (scanner.kind != TokenKind::COMMA) {
                refuse_token(scanner, Message::COMMA_EXPECTED);
                return;
            }
            separator_expected = false;
            // The token after the comma is read as a value. A closing parenthesis ends the list
            // only where a separator is due, not right after a comma.
            continue;
        }
        const size_t position = static_cast<size_t>(values) % group_size;
        const ValueForm& form = list.forms[position];
        // Must come before append_value writes: longest_instruction counts on this test to keep
        // the words within Instruction::max_words.
        if (refuses(list.refusal, form, scanner.kind, values, instruction)) {
            refuse_token(scanner, Message::TOO_MANY_ARGUMENTS);
            return;
        }
        const ReadValue value = append_value(context, form, std::span(group).first(position));
        if (!value.ok) return;
        // Bit n stands for value n, counted from zero. The test keeps the shift below 32, where it
        // would be undefined, so later values leave no mark.
        if (value.variable && values < 32) mask |= 1U << values;
        group[position] = value.number;
        ++values;
        separator_expected = true;
    }

    if (below_minimum(list.minimum, values, instruction.word_count)) {
        refuse_here(scanner, Message::TOO_FEW_ARGUMENTS);
        return;
    }
    // The exact count also rules out a half-filled last group when counting per axis or pair: two
    // selected axes with three forms need 6 values, so 5 are too few and 7 too many.
    const int required = required_values(list, *counted_code);
    if (values != required) {
        refuse_here(scanner, values > required ? Message::TOO_MANY_ARGUMENTS : Message::TOO_FEW_ARGUMENTS);
        return;
    }
    // Sixteen marks go into each word, lowest first: variables at values 0 and 17 give mask
    // 0x20001, stored as 1 and then 2. With a single mask word only the first 16 marks are kept.
    for (int i = 0; i < list.mask_words; ++i)
        instruction.words[static_cast<size_t>(first_mask_word + i)] = static_cast<int32_t>((mask >> (16 * i)) & 0xFFFF);
}

}  // namespace vorn
