/*
 * Expands the command table into rows of code and keyword text, then checks that the language
 * knows each keyword and that looking up the code returns it. Code 0 must give an empty name.
 */
#include <gtest/gtest.h>

#include "lex/keywords.h"
#include "output/command_codes.h"

namespace vorn {
namespace {

TEST(CommandCodes, EveryKeywordIsAWordOfTheLanguageAndNamesItsCode) {
    const std::pair<int, std::string_view> rows[] = {
#define COMMAND_CODE(code, keyword) {code, #keyword},
#include "output/command_codes.def"
#undef COMMAND_CODE
    };
    for (const auto& [code, keyword] : rows) {
        EXPECT_NE(find_keyword(keyword), TokenKind::NONE) << keyword;
        EXPECT_EQ(command_keyword(code), keyword);
    }
    EXPECT_EQ(command_code::inp_state, 180);
    EXPECT_EQ(command_keyword(0), "");
    EXPECT_EQ(command_keyword(179), "cam_point");
}

}  // namespace
}  // namespace vorn
