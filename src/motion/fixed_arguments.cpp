// Commands with a fixed list of arguments: "(", each argument in its value form,
// separated by commas, ")". The rows are in motion/fixed_arguments.def.
#include <algorithm>
#include <span>

#include "motion/command_words.h"
#include "motion/compilers.h"
#include "motion/fixed_argument_rows.h"
#include "motion/value_forms.h"

namespace vorn {
namespace {

using namespace fixed_argument_rows;

// Rows may share a command code only when they read alike, because the lookup by code stops at the
// first match. The argument lists are compared by address: two rows must name the same array, not
// merely equal forms.
constexpr bool fixed_commands_are_sound() {
    for (const FixedCommand& command : fixed_commands) {
        // The flag word is appended once per argument, so a flagged command can have just one.
        if (command.variable_flag && command.arguments.size() != 1) return false;
        for (const FixedCommand& other : fixed_commands)
            if (other.command_code == command.command_code &&
                (other.arguments.data() != command.arguments.data() || other.final_check != command.final_check))
                return false;
    }
    return true;
}
static_assert(fixed_commands_are_sound(), "rows that share a command code read the same arguments");

// Only for a code that has a row: the search result is dereferenced directly.
const FixedCommand& fixed_command_for(int command_code) {
    return *std::find_if(std::begin(fixed_commands), std::end(fixed_commands),
                         [command_code](const FixedCommand& row) { return row.command_code == command_code; });
}

// The message of a failed final check, NO_ERROR when the instruction stands.
Message final_check_message(FinalCheck check, int32_t argument) {
    using enum Message;
    switch (check) {
    // Code 4 has one bit set and passes; 5 has two and 256 has none within bits 0 to 7, so both
    // are refused.
    case FinalCheck::one_axis: return selected_axes(argument) == 1 ? NO_ERROR : INVALID_INDEX_AXIS_CODE;
    case FinalCheck::transfer_rate: return argument >= 0 && argument <= 3 ? NO_ERROR : INVALID_M;
    case FinalCheck::none: return NO_ERROR;
    }
    return NO_ERROR;
}

}  // namespace

// Reads the arguments in row order, each through append_value, and returns at the first failure.
// With no arguments the loop is skipped and ")" must follow "(" directly.
void compile_fixed_arguments(Context& context, int command_code) {
    const FixedCommand& command = fixed_command_for(command_code);
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!open_command(context, command_code)) return;
    bool first = true;
    SourcePosition first_argument;  // where the final check's value stands
    for (const ValueForm& argument : command.arguments) {
        if (!first && !expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED)) return;
        scanner.next_token();
        if (scanner.kind == TokenKind::ERROR) return;
        // Kept now because the scanner will have moved on to ")" when the final check needs a
        // position to report.
        if (first) first_argument = scanner.token_position();
        first = false;
        // The flag goes ahead of the value: var3 gives the words 1 and 2, while a number gives 0
        // and then its own words.
        if (command.variable_flag) instruction.append(is_user_variable(scanner.kind) ? 1 : 0);
        if (!append_value(context, argument, {}).ok) return;
    }
    if (!expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN)) return;
    // Runs after ")" has been read, so a missing parenthesis is reported before a bad first
    // argument.
    if (const Message message = final_check_message(command.final_check, instruction.words[1]);
        message != Message::NO_ERROR)
        refuse_argument(scanner, message, first_argument);
}

}  // namespace vorn
