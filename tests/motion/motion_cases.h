// Table rows for the motion statement tests: a statement with the instruction it
// compiles to, or with the one message it raises and where the caret stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn::testing {

struct WordsCase {
    std::string statement;
    std::vector<uint16_t> words;
    int hllcode = 5;
};

struct ErrorCase {
    std::string statement;
    std::string message;  // the message text without " ***ERROR: " and "."
    std::string caret;    // the statement's text from the character the caret stands under to the end,
                          // on the statement's last line
};

// Compiles each statement alone and checks its instruction.
void expect_words(const std::vector<WordsCase>& cases, const CompileOptions& options = {});

// Compiles each statement alone and checks that it raises exactly its message,
// at its place, and leaves no instruction.
void expect_errors(const std::vector<ErrorCase>& cases, const CompileOptions& options = {});

}  // namespace vorn::testing
