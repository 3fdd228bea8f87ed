// Tables of statements as they reach the statement compilers, with the
// instruction or the reports each must give.
#pragma once

#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn::testing {

struct InstructionCase {
    std::string line;
    int hllcode;
    std::vector<uint16_t> words;
};

struct ErrorCase {
    std::string line;
    std::vector<Report> reports;  // the source column under each caret and the report text
};

// Each line compiles without a report to exactly the instruction.
void expect_instructions(const std::vector<InstructionCase>& cases, const Options& options = {});

// Each line gives exactly the reports and no instruction, and the line after it
// still compiles.
void expect_errors(const std::vector<ErrorCase>& cases);

}  // namespace vorn::testing
