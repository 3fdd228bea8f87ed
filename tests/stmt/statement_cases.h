// Tables of statements as they reach the statement compilers, with the
// instruction or the reports each must give.
#pragma once

#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn::testing {

struct PreparedCase {
    std::string line;
    int hllcode;
    std::vector<uint16_t> words;
};

struct PreparedErrorCase {
    std::string line;
    std::vector<Report> reports;  // the source column under each caret and the report text
};

// Each line compiles without a report to exactly the instruction.
void expect_instructions(const std::vector<PreparedCase>& cases, const Options& options = {});

// Each line gives exactly the reports and no instruction, and the line after it
// ("var9 = 1") still compiles.
void expect_errors(const std::vector<PreparedErrorCase>& cases);

}  // namespace vorn::testing
