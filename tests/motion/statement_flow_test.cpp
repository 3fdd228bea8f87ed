// Motion statements inside a program: a refused statement is dropped alone,
// statements run over lines, and no list, however long, outgrows an instruction
// (the lines after a refused one start with "," and are refused in their turn).
#include <gtest/gtest.h>

#include "motion/motion_keywords.h"
#include "support/compile.h"

namespace vorn::testing {
namespace {

// Mask 3 asks for six values and the middle line gives three. The error must remove that line's
// instruction only, so the start before it and the stop after it both remain, in source order.
TEST(MotionStatements, ARefusedStatementIsDroppedAndCompilationGoesOn) {
    const CompileResult result = compile_program("start(1)\naxmove(3, 0.5, 1000, 2.5)\nstop(2)\n");
    ASSERT_EQ(result.reports.size(), 1U);
    EXPECT_EQ(result.reports[0].text, "***ERROR: Too Few Arguments.");
    EXPECT_EQ(statement_instructions(result),
              (std::vector<DecodedInstruction>{{5, {109, 1}}, {5, {110, 2}}}));
}

TEST(MotionStatements, RunOverSeveralLines) {
    // Line ends count as blanks inside the parentheses. The ratios are scaled by 128: 1.5 gives
    // 192 and -0.5 gives -64, which is 0xFFC0 in sixteen bits.
    EXPECT_EQ(compile_statement("gear(1,\n  6,\n  1.5, -0.5)"), (DecodedInstruction{5, {156, 1, 6, 0, 192, 0xFFC0}}));
}

// A valid start of a list and a value that every position of the list takes.
struct LongList {
    // The parenthesis stays open; the test appends values and closes it.
    const char* start;
    const char* value;
};

// Each list gets far more values than its axes allow. The refusal must come from the argument
// count, before the words of an instruction run out, and must leave no partly built instruction
// behind. A new list command needs a row here.
TEST(MotionStatements, LongListsAreRefusedWithinOneInstruction) {
    const LongList lists[] = {
        {"en_encflt(1, 1", "1"},         {"disabl_int(1", "1"},           {"disabl2_int(1", "1"},
        {"trq_limit(1", "var1"},         {"pos_shift(1", "var1"},         {"ddac(1", "var1"},
        {"en_errhlt(1", "var1"},         {"en_err(1", "var1"},            {"pos_preset(1", "var1"},
        {"en_posbrk(1", "var1"},         {"axmove(1", "var1"},            {"rel_axmove_s(1", "var1"},
        {"axmove_s(1", "var1"},          {"segment(1", "var1"},           {"segment_s(1", "var1"},
        {"relmove(1", "var1"},           {"rel_axmove(1", "var1"},        {"rel_axmove_t(1", "var1"},
        {"axmove_t(1", "var1"},          {"segment_t(1", "var1"},         {"axmove_f(1", "var1"},
        {"circle(3", "var1"},            {"linear_move(1", "var1"},       {"linear_move_s(1", "var1"},
        {"linear_move_t(1", "var1"},     {"gear(1, 2", "var1"},           {"gear_pos(1, 2", "var1"},
        {"gear_probe(1, 2, 1", "var1"},  {"cam(1, 2", "var1"},            {"cam_pos(1, 2", "var1"},
        {"cam_probe(1, 2, 1", "var1"},   {"cam_point(var1", "var1"},      {"ctrl(1", "var1"},
        {"ctrl_ka(1", "var1"},           {"kilim(1", "1"},                {"notch(1", "1"},
        {"velmode(1", "var1"},           {"maxacc(1", "var1"},            {"estop_acc(1", "var1"},
        {"cscale(1", "var1"},            {"posbrk_out(1", "var1"},        {"reset(170", "170"},
        {"vector4_block(3", "1"},        {"cubic_scale(1", "var1"},       {"cubic_int(var1", "var1"},
        {"table_sel(1", "1"},            {"motor_par(1", "var1"},         {"flux_current(1", "var1"},
        {"curr_offset(1", "var1"},       {"curr_limit(1", "1"},           {"curr_pid(1", "1"},
        {"motor_tech(1", "dc"},          {"pwm_freq(1", "1000"},          {"encod_mag(1", "1"},
        {"outgain(1", "var1"},
    };
    for (const LongList& list : lists) {
        std::string statement = list.start;
        // A line break follows every eighth value, so the next line opens with a comma. Seventy
        // values thus make eight full lines and a rest of six.
        for (int i = 0; i < 70; ++i) statement += std::string(", ") + list.value + (i % 8 == 7 ? "\n" : "");
        const CompileResult result = compile_program(statement + ")\n");
        // The assertion guards the access to the first report. Later reports are not compared,
        // because the leftover lines add their own.
        ASSERT_FALSE(result.reports.empty()) << list.start;
        EXPECT_EQ(result.reports[0].text, "***ERROR: Too Many Arguments.") << list.start;
        EXPECT_TRUE(statement_instructions(result).empty()) << list.start;
    }
}

// The same statement is compiled twice, so a refusal inside the PLC part cannot be blamed on the
// statement itself: it must first compile without a report outside.
TEST(MotionStatements, CommandsAreRefusedInThePlcProgram) {
    for (const std::string statement : command_statements) {
        const CompileResult outside = compile_program(statement + "\n");
        EXPECT_TRUE(outside.reports.empty()) << statement;
        // The size is asserted before the first element is read; a failure here ends the whole
        // test, not just this statement.
        ASSERT_EQ(statement_instructions(outside).size(), 1U) << statement;
        EXPECT_EQ(statement_instructions(outside)[0].hllcode, 5) << statement;

        const CompileResult inside = compile_program("plc_program:\n" + statement + "\nend\n");
        ASSERT_EQ(inside.reports.size(), 1U) << statement;
        EXPECT_EQ(inside.reports[0].text, "***ERROR: Illegal Instruction in PLC.") << statement;
        // The column equals the length of the statement, so the report stands at its last
        // character: the statement is read to its end before it is refused.
        EXPECT_EQ(inside.reports[0].column, static_cast<int>(statement.size())) << statement;
        EXPECT_EQ(statement_instructions(inside).size(), 1U) << statement;  // the end alone
    }
}

// The counterpart of the refusals above: these two commands are allowed in the PLC part. They
// carry their own codes 49 and 50 instead of the shared code 5, and each argument takes two words,
// low word first. The third instruction is the end.
TEST(MotionStatements, OutputMasksStandInThePlcProgram) {
    const CompileResult result = compile_program("plc_program:\noutp_on(1, 2)\noutp_off(4, 8)\nend\n");
    EXPECT_TRUE(result.reports.empty());
    const std::vector<DecodedInstruction> instructions = statement_instructions(result);
    ASSERT_EQ(instructions.size(), 3U);
    EXPECT_EQ(instructions[0], (DecodedInstruction{49, {1, 0, 2, 0}}));
    EXPECT_EQ(instructions[1], (DecodedInstruction{50, {4, 0, 8, 0}}));
}

}  // namespace
}  // namespace vorn::testing
