/*
 * Compiles each table row as a program of its own and compares the outcome with the row: one
 * instruction and no report, or one report and no instruction. A row with another count is
 * recorded as a failure and skipped, so element 0 exists wherever it is read.
 */
#include "motion/motion_cases.h"

#include <gtest/gtest.h>

namespace vorn::testing {

void expect_words(const std::vector<WordsCase>& cases, const CompileOptions& options) {
    for (const WordsCase& c : cases) {
        const CompileResult result = compile_program(c.statement + "\n", options);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(result.reports.empty()) << c.statement << ": " << result.reports.front().text;
        const std::vector<DecodedInstruction> instructions = statement_instructions(result);
        if (instructions.size() != 1U) {  // the next rows are still checked
            ADD_FAILURE() << c.statement << ": " << instructions.size() << " instructions, expected 1";
            continue;
        }
        EXPECT_EQ(instructions[0], (DecodedInstruction{c.hllcode, c.words})) << c.statement;
    }
}

void expect_errors(const std::vector<ErrorCase>& cases, const CompileOptions& options) {
    for (const ErrorCase& c : cases) {
        const CompileResult result = compile_program(c.statement + "\n", options);
        if (result.reports.size() != 1U) {  // the next rows are still checked
            ADD_FAILURE() << c.statement << ": " << result.reports.size() << " reports, expected 1";
            continue;
        }
        EXPECT_EQ(result.reports[0].text, "***ERROR: " + c.message + ".") << c.statement;
        const size_t last_line = c.statement.rfind('\n') + 1;  // 0 for a statement on one line
        // Columns count from 1: start(256) has 10 characters and its caret text 256) has 4, so 10
        // - 4 - 0 + 1 = 7.
        EXPECT_EQ(result.reports[0].column, static_cast<int>(c.statement.size() - c.caret.size() - last_line) + 1)
            << c.statement << ": caret expected under \"" << c.caret << "\"";
        EXPECT_TRUE(statement_instructions(result).empty()) << c.statement;
    }
}

}  // namespace vorn::testing
