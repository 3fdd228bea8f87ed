// A statement is cancelled in one way: through the refusal helpers of compile/
// (or by the scanner, for a token of its own). Read from the source text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

namespace fs = std::filesystem;

TEST(Refusals, OnlyTheScannerAndTheRefusalHelpersCancelAStatement) {
    const fs::path sources = VORN_SOURCES;
    const std::vector<std::string> cancelling = {"kind = TokenKind::ERROR", "report_error_at_token("};
    std::vector<std::string> wrong;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), sources);
        if (relative.begin()->string() == "lex" || relative == fs::path("compile/refusal.cpp")) continue;
        std::ifstream in(entry.path());
        int line_number = 0;
        for (std::string line; std::getline(in, line);) {
            ++line_number;
            for (const std::string& text : cancelling)
                if (line.find(text) != std::string::npos)
                    wrong.push_back(relative.string() + ":" + std::to_string(line_number) + ": " + text);
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
}  // namespace vorn
