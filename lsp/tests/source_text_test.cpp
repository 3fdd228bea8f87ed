// Columns in bytes and in UTF-16 units, file URIs, and the context of a column.
#include <gtest/gtest.h>

#include "lsp/line_context.h"
#include "lsp/source_text.h"
#include "lsp/uri.h"
#include "platform/path_names.h"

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

// Lines that hold only ASCII, beside others within the same eight bytes that
// do not, and the last bytes of a text whose length is no multiple of eight.
TEST(SourceText, KnowsWhichLinesHoldBytesBeyondAscii) {
    const SourceText text("ab\n\xc3\xa4x\nab\n; \xc3\xa4");
    EXPECT_EQ(text.utf16_column(0, 2), 2);
    EXPECT_EQ(text.utf16_column(1, 3), 2);
    EXPECT_EQ(text.byte_column(1, 1), 2);
    EXPECT_EQ(text.utf16_column(2, 2), 2);
    EXPECT_EQ(text.utf16_column(3, 4), 3);
    EXPECT_EQ(text.byte_column(3, 3), 4);
    EXPECT_EQ(text.utf16_column(9, 4), 0);  // past the last line
    EXPECT_EQ(text.byte_column(-1, 4), 0);
}

TEST(Uri, PathsRoundTripThroughFileUris) {
    for (const char* path : {"/home/user/prog.hll", "/a b/c%d/\xc3\xa4.hll", "/x/#1?.HLL"}) {
        const std::string uri = uri_from_path(platform::path_from_utf8(path));
        EXPECT_EQ(uri.find(' '), std::string::npos);
        EXPECT_EQ(path_from_uri(uri), platform::path_from_utf8(path)) << uri;
    }
    EXPECT_EQ(path_from_uri("file:///tmp/a%20b.hll"), std::filesystem::path("/tmp/a b.hll"));
    EXPECT_EQ(path_from_uri("file://localhost/tmp/a.hll?x#y"), std::filesystem::path("/tmp/a.hll"));
    EXPECT_FALSE(path_from_uri("untitled:Untitled-1"));
    EXPECT_FALSE(path_from_uri("file://"));
    EXPECT_FALSE(path_from_uri("file://server/share/p.hll"));  // a share: not served
    EXPECT_FALSE(path_from_uri("file:///tmp/a.hll%00.inc"));
}

// Where the system's paths have drives, the URIs editors write for them name
// them; elsewhere the same URIs are plain absolute paths.
TEST(Uri, DrivesWherePathsHaveThem) {
    struct Expected {
        const char* path;  // as the system writes it, in UTF-8
        const char* uri;   // the URI written back for that path
    };
    struct Case {
        const char* uri;
        Expected with_drives, without_drives;
    };
    const Case cases[] = {
        {"file:///c%3A/cell/p.hll", {"C:\\cell\\p.hll", "file:///c%3A/cell/p.hll"},
         {"/c:/cell/p.hll", "file:///c%3A/cell/p.hll"}},
        {"file:///C:/cell/sub/../p.hll", {"C:\\cell\\p.hll", "file:///c%3A/cell/p.hll"},
         {"/C:/cell/p.hll", "file:///C%3A/cell/p.hll"}},
        {"file:///d%3A/Gr%C3%BC%C3%9Fe%20Zelle/p.hll",
         {"D:\\Gr\xc3\xbc\xc3\x9f" "e Zelle\\p.hll", "file:///d%3A/Gr%C3%BC%C3%9Fe%20Zelle/p.hll"},
         {"/d:/Gr\xc3\xbc\xc3\x9f" "e Zelle/p.hll", "file:///d%3A/Gr%C3%BC%C3%9Fe%20Zelle/p.hll"}},
        {"file:///c%3A", {"C:\\", "file:///c%3A/"}, {"/c:", "file:///c%3A"}},
    };
    const bool drives = std::filesystem::path("c:/").has_root_name();
    for (const Case& test : cases) {
        const Expected& expected = drives ? test.with_drives : test.without_drives;
        const auto path = path_from_uri(test.uri);
        ASSERT_TRUE(path) << test.uri;
        EXPECT_EQ(platform::utf8_from_path(*path), expected.path) << test.uri;
        EXPECT_EQ(uri_from_path(*path), expected.uri) << test.uri;
    }
}

TEST(LineContext, FindsTheCommandAndArgumentAroundAColumn) {
    struct Case {
        std::string line;
        int32_t column;
        std::optional<std::pair<std::string, int32_t>> expected;
    };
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
    EXPECT_EQ(word_at("  call(home)", 11)->text, "home");
    EXPECT_EQ(word_at("  call(home)", 7)->text, "home");
    EXPECT_FALSE(word_at("x ; comment", 6));
    EXPECT_FALSE(word_at("end;home", 5));  // the comment glued to a word is still a comment
    EXPECT_EQ(word_at("end;home", 3)->text, "end");
}

}  // namespace
}  // namespace vorn::lsp
