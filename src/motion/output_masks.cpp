// Digital output and input masks: as many masks as the controller's I/O
// expansion units call for, each as two byte words.
#include "motion/command_words.h"
#include "motion/compilers.h"

namespace vorn {
namespace {

// 4 masks per unit, 2 words per mask: 12 units take 96 words, 13 would not fit in 99.
constexpr int max_io_expansion_count = 12;
static_assert(1 + 2 * 4 * max_io_expansion_count <= Instruction::max_words);

}  // namespace

void compile_output_masks(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    const int expansion_count = context.options.settings.io_expansion();
    if (expansion_count < 0 || expansion_count > max_io_expansion_count) {
        refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE);  // at the keyword: the setting, not the source, is wrong
        return;
    }
    const int masks = expansion_count == 0 ? 2 : 4 * expansion_count;
    if (!scanner.expect_lparen()) return;
    Instruction& instruction = context.instruction;
    instruction.start(hllcode);
    if (hllcode == hllcode::command) instruction.append(command_code::inp_state);
    for (int i = 0; i < masks; ++i) {
        if (i > 0 && !expect_next(scanner, TokenKind::COMMA, Message::COMMA_EXPECTED)) return;
        const std::optional<double> mask = read_number(scanner, Message::NUMBER_EXPECTED);
        if (!mask) return;
        append_byte_pair(instruction, truncate_number(*mask));
    }
    expect_next(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN);
}

}  // namespace vorn
