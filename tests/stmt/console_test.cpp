// Console statements as they reach the compiler, after the preparation passes.
#include <gtest/gtest.h>

#include "stmt/statement_cases.h"

namespace vorn::testing {
namespace {

// Where an argument may be a number or a variable, word 0 is a mask with one bit for it, lowest
// bit first, set for a variable. A variable travels as its number less one, so cprint(var3, 5)
// gives 1, 2, 5. The third argument of cprintvarxy must be a variable and therefore has no mask
// bit.
TEST(Console, CompilesEachStatementToItsWords) {
    // A full-width number takes two words, low word first: 100000 is 0x186A0, so 0x86A0 precedes
    // 0x0001. Cursor and command values are cut to a byte, 300 becoming 44 and -1 becoming 255.
    // Characters are sign-extended to a word, so 0xE9 becomes 0xFFE9.
    expect_instructions({
        {"cprint(var3, 5)", 70, {1, 2, 5}},
        {"cprint(100000, var2)", 70, {2, 0x86A0, 0x0001, 1}},
        {"cinput(var1, var2)", 71, {3, 0, 1}},
        {"cprint(-2147483647, 9999)", 70, {0, 0x0001, 0x8000, 9999}},
        {"print(-1)", 90, {0, 0xFFFF, 0xFFFF}},
        {"input(var1)", 91, {1, 0}},
        {"cprintstr(\"AB\")", 82, {2, 65, 66}},
        {"cprintstr(\"\")", 82, {0}},
        {"prints(\"AB\")", 89, {2, 65, 66}},
        {"prints(\"\xE9 \")", 89, {2, 0xFFE9, 32}},
        {"cprintstrxy(3, var2, \"Hi\")", 81, {2, 3, 1, 2, 72, 105}},
        {"cprintvarxy(1, 2, var7)", 83, {0, 1, 2, 6}},
        {"cprintvarxy(var1, var2, var3)", 83, {3, 0, 1, 2}},
        {"cprintcursor(300, 1)", 84, {0, 44, 1}},
        {"cprintchar(65)", 86, {0, 65}},
        {"cprintchar(var1)", 86, {1, 0}},
        {"cprintcommand(300)", 85, {44}},
        {"cprintcommand(-1)", 85, {255}},
        {"cinputkey(var4)", 87, {3}},
    });
}

// An instruction holds 99 words. cprintstrxy spends four before its text and has room for 95
// characters; prints spends only the length word and has room for 98.
TEST(Console, TextsFillAnInstructionToItsLastWord) {
    const std::string longest_xy(95, 'a'), longest(98, 'a');
    expect_instructions({
        {"cprintstrxy(1, 2, \"" + longest_xy + "\")", 81, [&] {
             // resize keeps these four words (mask, x, y, length) and fills only the 95 added ones
             // with the letter.
             std::vector<uint16_t> words{0, 1, 2, 95};
             words.resize(99, 'a');
             return words;
         }()},
        {"prints(\"" + longest + "\")", 89, [&] {
             std::vector<uint16_t> words{98};
             words.resize(99, 'a');
             return words;
         }()},
    });
}

// Where a variable is required, a literal and a non-VAR register are told apart: 7 as the last
// argument of cprintvarxy gives "VAR# Expected", pos1 there gives "Number is Expected".
TEST(Console, RefusesFaultyStatementsAtTheOffendingPlace) {
    expect_errors({
        {"cprint(1, 10000)", {{11, "***ERROR: Number out of range."}}},
        {"cprint(1, -1)", {{11, "***ERROR: Number out of range."}}},
        {"cprint(1)", {{9, "***ERROR: Too Few Arguments."}}},
        {"cprint(1, 2, 3)", {{14, "***ERROR: Too Many Arguments."}}},
        {"print(1, 2)", {{10, "***ERROR: Too Many Arguments."}}},
        {"print()", {{7, "***ERROR: Number is Expected."}}},
        {"cinput(pos1, 2)", {{8, "***ERROR: Number is Expected."}}},
        {"cprint(1 2)", {{10, "***ERROR:  ',' Expected."}}},
        {"print 1", {{7, "***ERROR: Syntax Error: missing ( ."}}},
        {"cprintstr(5)", {{11, "***ERROR: Syntax error."}}},
        {"prints(\"ab\" 5)", {{13, "***ERROR: Syntax Error: missing ) ."}}},
        {"cprintstrxy(1 2, \"a\")", {{15, "***ERROR:  ',' Expected."}}},
        {"cprintstrxy(1, pi, \"a\")", {{16, "***ERROR: Number is Expected."}}},
        {"cprintvarxy(1, 2, 7)", {{19, "***ERROR: VAR# Expected."}}},
        {"cprintvarxy(1, 2, pos1)", {{19, "***ERROR: Number is Expected."}}},
        {"cprintcursor(1, 2, 3)", {{18, "***ERROR: Syntax Error: missing ) ."}}},
        {"cprintchar(\"a\")", {{14, "***ERROR: Number is Expected."}}},  // a string token's place
        {"cprintcommand(var1)", {{15, "***ERROR: Invalid number."}}},
        {"cinputkey(3)", {{11, "***ERROR: VAR# Expected."}}},
        {"cinputkey(timer1)", {{11, "***ERROR: Number is Expected."}}},
        // A text that would not fit in the 99 words of an instruction, refused at its closing
        // quote: columns 108 and 116, where the caret line has wrapped once (80 columns).
        {"prints(\"" + std::string(99, 'a') + "\")", {{108 - 80, "***ERROR: Too Many Arguments."}}},
        {"cprintstrxy(1, 2, \"" + std::string(96, 'a') + "\")", {{116 - 80, "***ERROR: Too Many Arguments."}}},
    });
}

}  // namespace
}  // namespace vorn::testing
