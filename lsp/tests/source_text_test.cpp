// Columns in bytes and in UTF-16 units, file URIs, and the context of a column.
#include <gtest/gtest.h>

#include "lsp/line_context.h"
#include "lsp/source_text.h"
#include "lsp/uri.h"

namespace vorn::lsp {
namespace {

TEST(SourceText, ConvertsByteColumnsToUtf16AndBack) {
    struct Case {
        const char* name;
        std::string line;
        int32_t bytes, units;
    };
    // Two-byte letters: 2 + 2 + 2 + 1 = 7 bytes are 2 + 1 + 1 + 1 = 5 units. The character beyond
    // U+FFFF: 2 + 4 + 1 = 7 bytes are 2 + 2 + 1 = 5 units.
    const Case cases[] = {
        {"ASCII", "axmove(1)", 6, 6},
        {"two-byte letters", "; \xc3\xa4\xc3\xb6 x", 7, 5},
        {"a character beyond U+FFFF takes two units", "; \xf0\x9f\x98\x80 x", 7, 5},
        {"single-byte encoding: one unit a byte", "; \xe4\xf6\xfc x", 6, 6},
        {"a cut sequence counts its bytes", "\xe2\x82", 2, 2},
        {"past the end clamps", "ab", 9, 2},
    };
    for (const Case& test : cases) {
        const SourceText text("first\r\n" + test.line + "\r\nlast");
        EXPECT_EQ(text.utf16_column(1, test.bytes), test.units) << test.name;
        // A byte column past the end cannot come back: 9 in "ab" becomes 2 units and then 2 bytes,
        // hence the minimum.
        EXPECT_EQ(text.byte_column(1, test.units), std::min<int32_t>(test.bytes, test.line.size())) << test.name;
        EXPECT_EQ(text.line(1), test.line) << test.name;
    }
}

TEST(Uri, PathsRoundTripThroughFileUris) {
    // The paths hold characters with a meaning in URIs (%, #, ?), a space and a letter beyond
    // ASCII. Left unencoded, they would be lost or misread on the way back.
    for (const char* path : {"/home/user/prog.hll", "/a b/c%d/\xc3\xa4.hll", "/x/#1?.HLL"}) {
        const std::string uri = uri_from_path(path);
        EXPECT_EQ(uri.find(' '), std::string::npos);
        EXPECT_EQ(path_from_uri(uri), std::filesystem::path(path)) << uri;
    }
    EXPECT_EQ(path_from_uri("file:///tmp/a%20b.hll"), std::filesystem::path("/tmp/a b.hll"));
    EXPECT_FALSE(path_from_uri("untitled:Untitled-1"));
    EXPECT_FALSE(path_from_uri("file://"));
}

TEST(LineContext, FindsTheCommandAndArgumentAroundAColumn) {
    struct Case {
        std::string line;
        int32_t column;
        std::optional<std::pair<std::string, int32_t>> expected;
    };
    // Arguments count from 0. Commas inside an open string do not count: the cprintstrxy line has
    // three commas before the column and expects argument 2. Calls in comments, closed calls and a
    // bare parenthesis give nothing.
    const Case cases[] = {
        {"axmove(1, 0.5, 400", 18, std::pair{"axmove", 2}},
        {"axmove (1, abs(var1), ", 21, std::pair{"axmove", 2}},
        {"if (abs(var1", 12, std::pair{"abs", 0}},
        {"cprintstrxy(1, 1, \"a, b", 23, std::pair{"cprintstrxy", 2}},
        {"delay(5) ", 9, std::nullopt},
        {"; call(", 7, std::nullopt},
        {"x = (", 5, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto call = enclosing_call(test.line, test.column);
        ASSERT_EQ(call.has_value(), test.expected.has_value()) << test.line;
        if (call) {
            EXPECT_EQ(call->name.text, test.expected->first) << test.line;
            EXPECT_EQ(call->argument, test.expected->second) << test.line;
        }
    }
    // "home" covers columns 7 to 10. Column 11, just after it, still belongs to the word, as when
    // the cursor stands at its end.
    EXPECT_EQ(word_at("  call(home)", 11)->text, "home");
    EXPECT_EQ(word_at("  call(home)", 7)->text, "home");
    EXPECT_FALSE(word_at("x ; comment", 6));
}

}  // namespace
}  // namespace vorn::lsp
