// Text in a JSON document parses whatever bytes a program's lines and names hold.
#include <gtest/gtest.h>

#include <string>

#include "driver/json_text.h"

namespace vorn {
namespace {

TEST(JsonText, EscapesQuotesAndControlsAndReplacesBytesThatAreNotUtf8) {
    struct Case {
        std::string text, json;
    };
    for (const Case& c : {Case{"Invalid m", "\"Invalid m\""}, Case{"say \"hi\" \\ ok", "\"say \\\"hi\\\" \\\\ ok\""},
                          Case{"a\tb\nc\rd\x1a\x7f", "\"a\\tb\\nc\\u000dd\\u001a\\u007f\""},
                          Case{std::string("nul\0x", 5), "\"nul\\u0000x\""},
                          Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
                          Case{"caf\xe9", "\"caf\\ufffd\""},              // Latin-1
                          Case{"\xc3", "\"\\ufffd\""},                    // cut short
                          Case{"\xc0\xaf", "\"\\ufffd\\ufffd\""},          // overlong
                          Case{"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
                          Case{"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}}) {  // beyond U+10FFFF
        std::string out;
        append_json_string(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

}  // namespace
}  // namespace vorn
