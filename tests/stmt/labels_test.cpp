// Program labels, the PLC program, program ends, calls and the starting and
// stopping of motion programs, through both passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn::testing {
namespace {

const DecodedInstruction end_instruction{29, {}};
const DecodedInstruction ret_instruction{31, {}};
// The smallest PLC program. Put first, it takes index 1 with its END, since index 0 holds the PLC
// entry, so the source after it starts at index 2.
const std::string plc = "plc_program:\nend\n";

struct ExpectedReport {
    int column;
    std::string text;
};

// A wrong count ends only this helper, before the loop can index past the shorter list; the
// calling test goes on with its own checks.
void expect_reports(const CompileResult& result, const std::vector<ExpectedReport>& expected, const std::string& name) {
    ASSERT_EQ(result.reports.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.reports[i].column, expected[i].column) << name << " #" << i;
        EXPECT_EQ(result.reports[i].text, expected[i].text) << name << " #" << i;
    }
}

TEST(Labels, CallsASubroutineDefinedFurtherDown) {
    const CompileResult result = compile_program(plc + "main:\ncall(sub)\nend\nsub:\nret()\nend\n");
    expect_reports(result, {}, "forward call");
    // plc_program: at 1, main: at 2, sub: at 4.
    EXPECT_EQ(result.instructions[0], (DecodedInstruction{35, {1}}));
    // The PLC entry at index 0 is left out of this list, so its first element is the instruction
    // at index 1. The call carries 4, the index of the RET that opens sub.
    EXPECT_EQ(statement_instructions(result),
              (std::vector<DecodedInstruction>{end_instruction, {30, {4}}, end_instruction, ret_instruction,
                                               end_instruction}));
}

// The nine fillers take indices 1 to 9 and the END of main takes 10, so the PLC program starts at
// 11 and the entry at index 0 must carry that number, although its label comes last in the source.
TEST(Labels, StartsThePlcProgramAtTheIndexAfterTheInstructionsBeforeIt) {
    std::string source = "main:\n";
    for (int i = 0; i < 9; ++i) source += "int_host(1)\n";
    source += "end\nplc_program:\nrun_m_program(main)\nend\n";
    const CompileResult result = compile_program(source);
    expect_reports(result, {}, "plc start");
    EXPECT_EQ(result.instructions[0], (DecodedInstruction{35, {11}}));
    EXPECT_EQ(result.instructions[11], (DecodedInstruction{28, {1, 1}}));  // main: is index 1
}

// The words are the number of programs and then their indices in ascending order, whatever order
// the statement names them in: (b, a) gives 2, 1, 2. Naming one program twice is only a warning,
// and both copies are still sent. A subroutine may be stopped, though it may not be run.
TEST(Labels, OrdersTwoProgramsByIndexAndWarnsAboutTheSameOneTwice) {
    const std::string programs = "a:\nend\nb:\nend\nsub:\nret()\nend\nplc_program:\n";
    const struct {
        std::string statement;
        DecodedInstruction instruction;
        std::vector<ExpectedReport> reports;
    } cases[] = {
        {"run_m_program(b, a)", {28, {2, 1, 2}}, {}},
        {"stop_m_program(a, b)", {32, {2, 1, 2}}, {}},
        {"run_m_program(a, a)", {28, {2, 1, 1}}, {{19, "***WARNING: Same Label Detected."}}},
        {"stop_m_program(sub)", {32, {1, 3}}, {}},
        {"stop_all_m_program()", {33, {}}, {}},
    };
    for (const auto& c : cases) {
        const CompileResult result = compile_program(programs + c.statement + "\nend\n");
        expect_reports(result, c.reports, c.statement);
        // The programs before the PLC label fill indices 1 to 4 (two ENDs, then RET and END),
        // which puts the statement under test at 5.
        EXPECT_EQ(result.instructions.at(5), c.instruction) << c.statement;  // a: 1, b: 2, sub: 3
    }
}

struct LabelErrorCase {
    std::string source;
    std::vector<ExpectedReport> reports;
};

// A refused label opens no program, so the END after it is reported as well; that is why several
// rows expect two reports. What makes a program a subroutine is the RET() in it: call needs one,
// and run_m_program refuses one.
TEST(Labels, RefusesFaultyLabelsAndReferences) {
    const std::string subroutine = "sub:\nret()\nend\n";
    const LabelErrorCase cases[] = {
        {std::string(22, 'b') + ":\nend\n",
         {{23, "***ERROR: Program label too long."}, {3, "***ERROR: END without a program label."}}},
        {"main:\nend\nsub:\nend\nmain:\nend\n",
         {{5, "***ERROR: Program label duplicated."}, {3, "***ERROR: END without a program label."}}},
        {"plc_program:\nend\n",
         {{12, "***ERROR: Program label duplicated."}, {3, "***ERROR: END without a program label."}}},
        {"main:\nsub:\nend\n", {{4, "***ERROR: END expected."}}},
        {"plc_program\nend\n", {{11, "***ERROR: Missing ':'."}, {3, "***ERROR: END without a program label."}}},
        {"main:\nend\nend_program\n", {{11, "***ERROR: END without a program label."}}},
        {"main:\nend\nx:\ncall(main)\nend\n", {{6, "***ERROR: Cannot call a routine without RET()."}}},
        {subroutine + "x:\nrun_m_program(sub)\nend\n", {{15, "***ERROR: Cannot run a subroutine."}}},
        {subroutine + "x:\nrun_m_program(x, sub)\nend\n", {{18, "***ERROR: Cannot run a subroutine."}}},
        {"x:\ncall(var1)\nend\n", {{6, "***ERROR: Invalid Program label."}}},
        // The scanner refuses the unknown word; the call names no label.
        {"x:\ncall(nosuch)\nend\n", {{6, "***ERROR: Invalid identifier."}, {12, "***ERROR: Invalid Program label."}}},
        {subroutine + "x:\ncall(sub, sub)\nend\n", {{9, "***ERROR: Syntax Error: missing ) ."}}},
        {"x:\nrun_m_program(x, x, x)\nend\n", {{19, "***ERROR: Syntax Error: missing ) ."}}},
        {"x:\nret(1)\nend\n", {{5, "***ERROR: Syntax Error: missing ) ."}}},
        {"x:\nstop_all_m_program\nend\n", {{1, "***ERROR: Syntax Error: missing ( ."}}},
    };
    // Each source follows a complete PLC program, which is why a row that defines plc_program
    // again meets the duplicate check.
    for (const LabelErrorCase& c : cases) expect_reports(compile_program(plc + c.source), c.reports, c.source);
}

// The limit counts the PLC program too: that one, the label of 21 letters and p2 to p98 make 1 + 1
// + 97 = 99. The 21 letters are also the longest label accepted, as 22 are refused above.
TEST(Labels, AcceptsNinetyNineProgramsAndNoMore) {
    std::string source = plc + std::string(21, 'a') + ":\nend\n";
    for (int i = 2; i < 99; ++i) source += "p" + std::to_string(i) + ":\nend\n";
    CompileResult result = compile_program(source);
    expect_reports(result, {}, "99 programs");
    EXPECT_EQ(statement_instructions(result).size(), 99u);

    // Neither the refused label nor its END adds an instruction, so the count stays at 99.
    result = compile_program(source + "extra:\nend\n");
    expect_reports(result,
                   {{6, "***ERROR: Too many programs."}, {3, "***ERROR: END without a program label."}}, "100");
    EXPECT_EQ(statement_instructions(result).size(), 99u);
}

// The ban on timing statements is lifted by "end", not by the next label: the second delay(5)
// stands outside any program and still compiles. A refused statement emits nothing and leaves the
// PLC program open.
TEST(Labels, RefusesTimingAndCallsInThePlcProgramUntilItsEnd) {
    const CompileResult after_end =
        compile_program("plc_program:\ndelay(5)\nint_host(1)\nend\ndelay(5)\n");
    expect_reports(after_end, {{8, "***ERROR: Illegal Instruction in PLC."}}, "end");
    EXPECT_EQ(statement_instructions(after_end),
              (std::vector<DecodedInstruction>{filler_instruction, end_instruction, {25, {0, 5}}}));

    // "end_program" closes the program but leaves the rule on.
    const CompileResult after_end_program =
        compile_program("plc_program:\nint_host(1)\nend_program\nwait_until_rtc()\nmain:\nend\nwait_until_rtc()\n");
    // "end_program" emits the same instruction as "end", yet the wait after it is refused. The
    // "end" of main lifts the rule, and the last wait compiles.
    expect_reports(after_end_program, {{16, "***ERROR: Illegal Instruction in PLC."}}, "end_program");
    EXPECT_EQ(statement_instructions(after_end_program),
              (std::vector<DecodedInstruction>{filler_instruction, end_instruction, end_instruction, {27, {}}}));
}

}  // namespace
}  // namespace vorn::testing
