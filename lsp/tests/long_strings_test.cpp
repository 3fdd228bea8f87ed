// A whole document in a message is read apart from the rest of the JSON: what
// the server analyses is exactly the text the client sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lsp/long_strings.h"
#include "support/temp_dir.h"
#include "session.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

const std::string long_text(5000, 'x');

struct LongTextCase {
    const char* name;
    std::string text;
};

class LongTexts : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTexts, ReachTheCheckAsTheClientWroteThem) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    FakeCheck check;
    Session session(check);
    session.initialize().open(program, "main:\nend\n").change(program, GetParam().text, 2);
    session.run();

    ASSERT_FALSE(check.calls->empty());
    EXPECT_EQ(check.calls->back().overlay.at(program), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongTexts,
    ::testing::Values(
        LongTextCase{"Plain", "main:\n" + long_text + "\nend\n"},
        // Every escape JSON has: quotes, backslashes, line ends, TABs, control characters.
        LongTextCase{"Escapes", "a \"quoted\" \\path\\ \r\n\t\b\f\x01\x1f /" + long_text + "\"\\"},
        // Beyond ASCII the parser reads it.
        LongTextCase{"BeyondAscii", "; caf\xc3\xa9 \xf0\x9f\x94\xa7\n" + long_text},
        // A text that holds what stands in for a text.
        LongTextCase{"HoldsAPlaceholder", "\x01vornc-lsp text 0" + long_text}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongStrings, AMessageHoldingAPlaceholderOfItsOwnIsReadWhole) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    const std::string text = "main:\n" + long_text + "\nend\n";
    FakeCheck check;
    Session session(check);
    session.initialize().notify(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri_from_path(program)}, {"languageId", "\x01vornc-lsp text 0"}, {"version", 1}, {"text", text}}}});
    session.run();

    ASSERT_FALSE(check.calls->empty());
    EXPECT_EQ(check.calls->back().overlay.at(program), text);
}

TEST(LongStrings, AreLeftToTheParserWhereTheQuickReaderCannotBeSure) {
    const std::string escapes = "\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041";
    const auto taken = take_long_strings("{\"a\":\"short\",\"b\":\"" + escapes + long_text + "\"}");
    ASSERT_TRUE(taken.has_value());
    ASSERT_EQ(taken->texts.size(), 1u);
    EXPECT_EQ(taken->texts[0], "\"\\/\b\f\n\r\tA" + long_text);
    EXPECT_EQ(taken->body.find(long_text), std::string::npos);
    EXPECT_NE(taken->body.find("\"short\""), std::string::npos);

    for (const std::string& content : {long_text + "\\u00e9", long_text + "\xc3\xa9", long_text + "\\x", long_text + "\n",
                                       long_text + "\\u12"})
        EXPECT_FALSE(take_long_strings("{\"text\":\"" + content + "\"}").has_value()) << content.substr(long_text.size());
    EXPECT_FALSE(take_long_strings("{\"text\":\"" + long_text).has_value());  // no end
    EXPECT_FALSE(take_long_strings("{\"text\":\"short\"}").has_value());
}

// The quick reader passes over eight bytes at a time where none can end a run:
// each byte that does is found wherever it stands among them, and the bytes
// next to those (in value) pass as themselves.
TEST(LongStrings, FindEachByteThatEndsARunWhereverItStands) {
    struct Case {
        std::string written;                 // in the JSON text
        std::optional<std::string> decoded;  // none: left to the parser
    };
    const Case cases[] = {{"\\n", "\n"}, {"\\\"", "\""}, {"\\\\", "\\"}, {"!", "!"}, {"#", "#"},
                          {"[", "["}, {"]", "]"}, {" ", " "}, {"\x7f", "\x7f"}, {"\x1f", std::nullopt},
                          {"\x80", std::nullopt}, {"\xff", std::nullopt}};
    for (const Case& test : cases) {
        for (size_t offset = 0; offset <= 16; ++offset) {
            const std::string before(offset, 'x');
            const auto taken = take_long_strings("{\"text\":\"" + before + test.written + long_text + "\"}");
            ASSERT_EQ(taken.has_value(), test.decoded.has_value()) << test.written << " at " << offset;
            if (taken) {
                EXPECT_EQ(taken->texts.at(0), before + *test.decoded + long_text) << test.written << " at " << offset;
            }
        }
    }
}

}  // namespace
}  // namespace vorn::lsp::testing
