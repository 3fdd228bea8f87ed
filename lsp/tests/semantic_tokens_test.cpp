// Semantic tokens from the compiler's own check of a program with an include
// file and a macro library: each name where the check places it, each keyword
// by its family, nothing in comments and strings, columns in UTF-16 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/check.h"
#include "reference/keyword_reference.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// A line longer than the scanner's 255-character pieces, with a string of
// letters beyond U+00FF before its names: UTF-16 columns differ from bytes.
const std::string tokens_long_line = "    print(\"\xC3\x9C\xF0\x9F\x94\xA7\")" + std::string(260, ' ') + "delay(FEED)\n";

// The trailing numbers are lines counted from 0, as in the expected tokens below. Adding or
// removing a line shifts every expectation after it.
const std::string tokens_program =
    "#define FEED 250\n"                        // 0
    "#include \"axes.inc\"\n"                   // 1
    "main:\n"                                   // 2
    "    call(home)\n"                          // 3
    "    var1 = cpos1 + FEED ; delay(FEED)\n"   // 4
    "    print(\"wait; var1\") delay(2)\n"      // 5: the comment starts inside the quotes
    "    print(\"delay var1\") abs(var2)\n"     // 6
    "    feed_web 2 FEED\n"                     // 7
    "    if (inp1_reg & 0x20 and var1 > 1e3)\n" // 8
    "    endif\n"                               // 9
    + tokens_long_line +                               // 10
    "end\n"                                     // 11
    "home:\n"                                   // 12
    "    ret()\n"                               // 13
    "end\n"                                     // 14
    "plc_program:\n"                            // 15
    "end\n";                                    // 16

// Puts a program, its include file and a macro library on disk. A test calls ask, which runs a
// session and stores the legend, and then shown, which needs that legend to turn type numbers into
// names. Calling shown first would find an empty legend.
class SemanticTokens : public ::testing::Test {
protected:
    SemanticTokens() {
        dir.write("prog.hll", tokens_program);
        dir.write("axes.inc", "    var3 = FEED ; var4\n");
        dir.write("hll/system.lib", "#start_macro\nfeed_web(axis, distance)\nrel_axmove(axis, 0.5, distance, 4)\n#end_macro\n");
    }

    // The server's answer to one request about a file, with the legend it announced.
    json ask(const std::string& method, const std::filesystem::path& file, json params = json::object()) {
        Session session([](std::string_view command_line, const platform::Environment& environment,
                           const SourceOverlay& overlay) { return vorn::check(command_line, environment, overlay); });
        params["textDocument"] = {{"uri", uri_from_path(file)}};
        // Both files are opened with the text the constructor wrote, so the literal for axes.inc
        // has to stay the same in both places.
        session.initialize().open(program, tokens_program).open(include, "    var3 = FEED ; var4\n").request(method, params);
        session.run();
        // The legend comes with the answer to initialize, the session's request 1. It is kept
        // because token data holds only indexes into it.
        legend = session.response(1)["result"]["capabilities"]["semanticTokensProvider"]["legend"];
        return session.response(session.last_id())["result"];
    }

    // Each token as "line:column+length type", "*" after the type of a declaration.
    std::vector<std::string> shown(const json& result) const {
        std::vector<std::string> tokens;
        const json& data = result.at("data");
        // The protocol packs each token into five integers: line step, column step, length, type
        // index and modifier bits. The steps count from the token before, so running totals are
        // kept, starting at 0:0.
        int line = 0, column = 0;
        for (size_t at = 0; at + 5 <= data.size(); at += 5) {
            // The column step counts from the previous token only on the same line, so the total
            // is cleared before it is added. After 4:4, steps 0 and 7 give 4:11; after 0:8, steps
            // 1 and 0 give 1:0, not 1:8.
            if (data[at].get<int>() != 0) column = 0;
            line += data[at].get<int>();
            column += data[at + 1].get<int>();
            std::string token = std::to_string(line) + ":" + std::to_string(column) + "+" + std::to_string(data[at + 2].get<int>()) +
                                " " + legend["tokenTypes"][data[at + 3].get<size_t>()].get<std::string>();
            // Bit 0 stands for the first modifier of the legend, which the first test checks to be
            // "declaration".
            if (data[at + 4].get<int>() & 1) token += "*";
            tokens.push_back(token);
        }
        return tokens;
    }

    // Must stay ahead of the two paths: members are initialized in the order they are declared,
    // and both paths are built from dir.
    TempDir dir;
    std::filesystem::path program = dir.path() / "prog.hll";
    std::filesystem::path include = dir.path() / "axes.inc";
    json legend;
};

TEST_F(SemanticTokens, NamesWhereTheCheckPlacesThemAndKeywordsByFamily) {
    const json result = ask("textDocument/semanticTokens/full", program);
    EXPECT_EQ(legend["tokenModifiers"], json::array({"declaration"}));
    EXPECT_EQ(shown(result), (std::vector<std::string>{
                                 "0:0+7 directive", "0:8+4 define*",
                                 "1:0+8 directive",
                                 "2:0+4 label*",
                                 "3:4+4 statement", "3:9+4 label",
                                 "4:4+4 userVariable", "4:11+5 stateVariable", "4:19+4 define",
                                 "5:4+5 consoleStatement",
                                 "6:4+5 consoleStatement", "6:24+3 function", "6:28+4 userVariable",
                                 "7:4+8 macro", "7:15+4 define",
                                 "8:4+2 statement", "8:8+8 register", "8:24+3 connective", "8:28+4 userVariable",
                                 "9:4+5 statement",
                                 "10:4+5 consoleStatement", "10:276+5 statement", "10:282+4 define",
                                 "11:0+3 statement",
                                 "12:0+4 label*",
                                 "13:4+3 statement",
                                 "14:0+3 statement",
                                 "15:0+11 label*",
                                 "16:0+3 statement"}));
}

// FEED is defined in prog.hll and not in axes.inc. Its define type can therefore only come from a
// check of the program that includes the file. The var4 after the semicolon is a comment and gets
// no token.
TEST_F(SemanticTokens, IncludeFileIsColouredFromTheCheckOfItsProgram) {
    EXPECT_EQ(shown(ask("textDocument/semanticTokens/full", include)),
              (std::vector<std::string>{"0:4+4 userVariable", "0:11+4 define"}));
}

TEST_F(SemanticTokens, RangeHoldsTheTokensOfItsLinesOnly) {
    const json result = ask("textDocument/semanticTokens/range", program, {{"range", {{"start", position(3, 0)}, {"end", position(4, 2)}}}});
    EXPECT_EQ(shown(result), (std::vector<std::string>{"3:4+4 statement", "3:9+4 label", "4:4+4 userVariable",
                                                       "4:11+5 stateVariable", "4:19+4 define"}));
}

TEST_F(SemanticTokens, LegendHasOneTypeOfOneWordPerKeywordFamily) {
    // The tokens are not used; the call is made to fill `legend`.
    ask("textDocument/semanticTokens/full", program);
    std::vector<std::string> types = legend["tokenTypes"];
    std::vector<std::string_view> families;
    for (const KeywordReference& keyword : keyword_references()) families.push_back(keyword.kind);
    // std::unique removes only neighbouring duplicates, so equal families have to be sorted next
    // to each other first.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    EXPECT_EQ(types.size(), 3 + families.size());  // define, macro, label and the families
    EXPECT_TRUE(std::none_of(types.begin(), types.end(), [](const std::string& type) { return type.find(' ') != std::string::npos; }));
    // Sorting brings equal names together, so adjacent_find reaches the end only if all types
    // differ. This also catches a family whose name collides with define, macro or label.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(std::adjacent_find(types.begin(), types.end()), types.end());
}

}  // namespace
}  // namespace vorn::lsp::testing
