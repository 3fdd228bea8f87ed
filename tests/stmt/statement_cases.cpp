/*
 * Runs table rows one at a time through compile_prepared and compares all that comes back. The
 * checks are non-fatal and name the row's source line, so one failing row does not hide the rows
 * after it.
 */
#include "stmt/statement_cases.h"

#include <gtest/gtest.h>

namespace vorn::testing {

void expect_instructions(const std::vector<PreparedCase>& cases, const Options& options) {
    for (const PreparedCase& c : cases) {
        const PreparedResult result = compile_prepared(c.line + "\n", options);
        for (const Report& report : result.reports) ADD_FAILURE() << c.line << ": " << report.text;
        EXPECT_EQ(result.instructions, (std::vector<DecodedInstruction>{{c.hllcode, c.words}})) << c.line;
    }
}

void expect_errors(const std::vector<PreparedErrorCase>& cases) {
    const DecodedInstruction next_line{22, {0, 0, 8, 0, 0, 0}};  // var9 = 1
    for (const PreparedErrorCase& c : cases) {
        const PreparedResult result = compile_prepared(c.line + "\nvar9 = 1\n");
        // Equal counts are needed before the loop below may index both lists by i.
        if (result.reports.size() != c.reports.size()) {  // the next rows are still checked
            ADD_FAILURE() << c.line << ": " << result.reports.size() << " reports, expected " << c.reports.size();
            continue;
        }
        for (size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(result.reports[i].column, c.reports[i].column) << c.line;
            EXPECT_EQ(result.reports[i].text, c.reports[i].text) << c.line;
        }
        // Comparing the whole list also catches an instruction left by the refused line, which
        // would stand before next_line.
        EXPECT_EQ(result.instructions, std::vector<DecodedInstruction>{next_line}) << c.line;
    }
}

}  // namespace vorn::testing
