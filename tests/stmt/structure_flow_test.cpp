// IF/ELSE/ENDIF and WHILE/WEND through both passes: the distances pass 1 finds,
// the words pass 2 emits, and the refusal of misplaced or missing words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compile.h"
#include "support/repeated.h"

namespace vorn::testing {
namespace {

// One instruction of one word: "int_host(1)".
const std::string filler = "int_host(1)\n";
// "(var1 == var2)": one comparison of three words and its connective.
const std::string condition = " (var1 == var2)\n";
// The number of comparisons, the comparison code, the indices of var1 and var2 counted from 0, and
// a closing 0 where a connective would stand.
const std::vector<uint16_t> condition_words = {1, 116, 0, 1, 0};

// An IF or WHILE instruction with the condition above.
DecodedInstruction opening(int hllcode, uint16_t distance) {
    // Word 1 is the register class, 0 outside turbo mode. Word 2 is the distance, which is added
    // to the instruction's own index to give the jump target.
    std::vector<uint16_t> words = {0, 0, distance};
    words.insert(words.end(), condition_words.begin(), condition_words.end());
    return {hllcode, words};
}

const DecodedInstruction endif{18, {}};
const DecodedInstruction wend{21, {}};
// ELSE carries only a distance, counted from its own index: it is reached after the first branch
// has run and skips the second.
DecodedInstruction else_jump(uint16_t distance) { return {19, {distance}}; }

struct FlowCase {
    std::string name;
    std::string source;
    std::vector<DecodedInstruction> instructions;  // after the PLC entry
};

// A distance leads to the instruction after the closing word, not to the word itself: an IF at 5
// with its ENDIF at 8 carries 4 and lands on 9. An IF that has an ELSE uses code 17 instead of 16
// and lands just after the ELSE, where the second branch begins.
TEST(StructureFlow, JumpsPastTheClosingWord) {
    // In the ELSE nesting row the outer ELSE is at 3 and its ENDIF at 9, so it carries 7. The
    // inner ELSE at 6 carries 3 and lands on 9, the outer ENDIF.
    const FlowCase cases[] = {
        {"IF at index 5 past its ENDIF at 8", repeated(filler, 4) + "if" + condition + filler + filler + "endif\n",
         {filler_instruction, filler_instruction, filler_instruction, filler_instruction, opening(16, 4),
          filler_instruction, filler_instruction, endif}},
        {"IF at 5 to after its ELSE at 7, the ELSE past the ENDIF at 9",
         repeated(filler, 4) + "if" + condition + filler + "else\n" + filler + "endif\n",
         {filler_instruction, filler_instruction, filler_instruction, filler_instruction, opening(17, 3),
          filler_instruction, else_jump(3), filler_instruction, endif}},
        {"WHILE at index 2 past its WEND at 4", filler + "while" + condition + filler + "wend\n",
         {filler_instruction, opening(20, 3), filler_instruction, wend}},
        {"IF nested in an ELSE: the arrays follow the order of the keywords",
         "if" + condition + filler + "else\n" + "if" + condition + filler + "else\n" + filler + "endif\nendif\n",
         {opening(17, 3), filler_instruction, else_jump(7), opening(17, 3), filler_instruction, else_jump(3),
          filler_instruction, endif, endif}},
        {"IF nested in a WHILE", "while" + condition + "if" + condition + filler + "endif\nwend\n",
         {opening(20, 5), opening(16, 3), filler_instruction, endif, wend}},
    };
    for (const FlowCase& c : cases) {
        const CompileResult result = compile_program(c.source);
        // These sources have no PLC program. That error goes to the listing at the end of the run
        // and is not among the reports, so the list can still be empty.
        EXPECT_TRUE(result.reports.empty()) << c.name;
        EXPECT_EQ(statement_instructions(result), c.instructions) << c.name;
    }
}

struct RefusalCase {
    std::string name;
    std::string source;
    std::vector<std::string> reports;  // every report stands at column 1, the word's first letter
    std::vector<DecodedInstruction> instructions;
};

// A refused word emits no instruction and takes no index, so later distances are counted without
// it. With a second ELSE, the first one at 3 still jumps past the ENDIF at 6 and carries 4. In the
// crossed case the IF is dropped, the WHILE moves to index 1 and its distance of 2 passes the
// WEND.
TEST(StructureFlow, RefusesMisplacedAndMissingClosingWords) {
    const std::string missing_if = "***ERROR: Missing IF.";
    const std::string missing_endif = "***ERROR: Missing ENDIF.";
    const std::string missing_while = "***ERROR: Missing WHILE.";
    const std::string missing_wend = "***ERROR: Missing WEND.";
    const RefusalCase cases[] = {
        {"ELSE without IF", "else\n" + filler, {missing_if}, {filler_instruction}},
        {"ENDIF without IF", "endif\n" + filler, {missing_if}, {filler_instruction}},
        {"WEND without WHILE", "wend\n" + filler, {missing_while}, {filler_instruction}},
        {"IF without ENDIF", "if" + condition + filler, {missing_endif}, {filler_instruction}},
        {"WHILE without WEND", "while" + condition + filler, {missing_wend}, {filler_instruction}},
        {"a stray ENDIF leaves the next IF's distance alone", "endif\nif" + condition + filler + "endif\n",
         {missing_if}, {opening(16, 3), filler_instruction, endif}},
        {"a second ELSE", "if" + condition + filler + "else\n" + filler + "else\n" + filler + "endif\n",
         {missing_endif}, {opening(17, 3), filler_instruction, else_jump(4), filler_instruction, filler_instruction, endif}},
        // The ENDIF may not close the IF while the WHILE is open, so the IF stays open.
        {"crossed structures", "if" + condition + "while" + condition + "endif\nwend\n",
         {missing_endif, missing_wend}, {opening(20, 2), wend}},
    };
    for (const RefusalCase& c : cases) {
        const CompileResult result = compile_program(c.source);
        // Stops the whole test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(result.reports.size(), c.reports.size()) << c.name;
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(result.reports[i].text, c.reports[i]) << c.name;
            EXPECT_EQ(result.reports[i].column, 1) << c.name;
        }
        EXPECT_EQ(statement_instructions(result), c.instructions) << c.name;
    }
}

TEST(StructureFlow, CountsAnUnclosedIfInTheEndChecksToo) {
    const CompileResult result = compile_program("if" + condition + filler);
    EXPECT_NE(result.listing.find("\n ***ERROR: 1 IF statement without ENDIF statement.\n"), std::string::npos);
    // Missing ENDIF, the end check and "PLC program missing".
    EXPECT_NE(result.listing.find("    3 Errors\n"), std::string::npos);
}

// Word 1 is 5 for inp2_reg under the switch and 0 without it; the same source is compiled both
// ways so that only the switch can make the difference.
TEST(StructureFlow, PutsTheRegisterClassIntoTheIfInTurboModeOnly) {
    CompileOptions turbo;
    turbo.switches = "/turbo";
    const std::string source = "if (inp2_reg & 0x10)\nendif\n";
    EXPECT_EQ(statement_instructions(compile_program(source, turbo))[0].words[1], 5);
    EXPECT_EQ(statement_instructions(compile_program(source))[0].words[1], 0);
}

// The stacks hold 256 open structures and the arrays 1024 structures in a whole program. 257
// openings in a row overflow the stack, while 1025 closed pairs never nest deeper than one and so
// reach the array limit alone.
TEST(StructureFlow, EndsTheRunWhenAStackOrArrayOverflows) {
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {repeated("if" + condition, 257), "IF stack overflow"},
        {repeated("while" + condition, 257), "WHILE stack overflow"},
        {repeated("if" + condition + "endif\n", 1025), "IF array overflow"},
        {repeated("while" + condition + "wend\n", 1025), "WHILE array overflow"},
    };
    for (const auto& c : cases) {
        const CompileResult result = compile_program(c.source);
        EXPECT_EQ(result.exit_status, -1) << c.message;
        EXPECT_NE(result.log.find("\n \n\n FATAL ERROR!(" + c.message + ")\n"), std::string::npos) << c.message;
        // A fatal end sets neither status, which tells it apart from a run that finished with
        // errors.
        EXPECT_FALSE(result.ok_status || result.error_status) << c.message;
    }
    // Exactly 256 nested IFs still fit, which fixes the limit from below.
    EXPECT_EQ(compile_program(repeated("if" + condition, 256) + repeated("endif\n", 256)).exit_status, 0);
}

}  // namespace
}  // namespace vorn::testing
