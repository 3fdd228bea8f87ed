// Hover, definition, symbols, completion and references, from a check result
// made up for one program with an include file and a macro library.
#include <gtest/gtest.h>

#include <map>

#include "platform/path_names.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

constexpr const char* program_text =
    "#define SPEED 400\n"              // 1
    "#include \"axes.inc\"\n"          // 2
    "main:\n"                          // 3
    "    call(home)\n"                 // 4
    "    axmove(1, 0.5, SPEED, 400)\n" // 5
    "    ramp(2)\n"                    // 6
    "end\n"                            // 7
    "home:\n"                          // 8
    "    call( )\n"                    // 9
    "    ret()\n"                      // 10
    "end\n"                            // 11
    "plc_program:\n"                   // 12
    "end\n";                           // 13

class Answers : public ::testing::Test {
protected:
    Answers() {
        dir.write("axes.inc", "; axes\n");
        dir.write("hll/system.lib", "#start_macro\nramp(a)\naxmove(a, 1)\n#end_macro\n");
        result.files = {{"prog.hll", program}, {"axes.inc", dir.path() / "axes.inc"},
                        {"hll\\system.lib", dir.path() / "hll/system.lib"}};
        using K = vorn::SymbolKind;
        result.symbols = {
            {K::define, "speed", {0, 1, 8, 13}, {0, 1, 0, 17}, "400", -1},
            {K::include, "axes.inc", {0, 2, 10, 18}, {0, 2, 0, 19}, "", 1},
            {K::motion_program, "main", {0, 3, 0, 4}, {0, 3, 0, 5}, "", -1},
            {K::subroutine, "home", {0, 8, 0, 4}, {0, 8, 0, 5}, "", -1},
            {K::plc_program, "plc_program", {0, 12, 0, 11}, {0, 12, 0, 12}, "", -1},
            {K::macro, "ramp", {2, 2, 0, 4}, {2, 2, 0, 7}, "ramp(a)\naxmove(a, 1)", -1},
        };
        result.references = {{3, {0, 4, 9, 13}}, {0, {0, 5, 19, 24}}};
    }

    // Runs one request about the program and returns its result.
    json ask(const std::string& method, json params, json capabilities = json::object(),
             const std::string& text = program_text) {
        Session session([this](std::string_view, const platform::Environment&, const SourceOverlay&) { return result; });
        params["textDocument"] = {{"uri", uri_from_path(program)}};
        session.initialize(capabilities).open(program, text).request(method, params);
        session.run();
        return session.response(session.last_id())["result"];
    }

    TempDir dir;
    std::filesystem::path program = dir.path() / "prog.hll";
    CheckResult result;
};

json at(int line, int character) { return {{"position", position(line, character)}}; }

TEST_F(Answers, HoverShowsWhatANameStandsFor) {
    struct Case {
        int line, character;
        std::vector<std::string> expected;
    };
    const json markdown = {{"textDocument", {{"hover", {{"contentFormat", {"markdown", "plaintext"}}}}}}};
    for (const Case& test : {Case{3, 11, {"subroutine `home`", "prog.hll, line 8"}},
                             Case{4, 20, {"#define SPEED 400", "prog.hll, line 1"}},
                             Case{5, 5, {"ramp(a)\naxmove(a, 1)", "hll\\system.lib, line 2"}},
                             Case{2, 2, {"motion program `main`"}},
                             Case{1, 3, {"include file `axes.inc`", platform::utf8_from_path(dir.path() / "axes.inc")}}}) {
        const json hover = ask("textDocument/hover", at(test.line, test.character), markdown);
        ASSERT_TRUE(hover.is_object()) << test.line;
        EXPECT_EQ(hover["contents"]["kind"], "markdown");
        for (const std::string& part : test.expected)
            EXPECT_NE(hover["contents"]["value"].get<std::string>().find(part), std::string::npos)
                << part << " in " << hover["contents"]["value"];
    }
    const json plain = ask("textDocument/hover", at(3, 11));
    EXPECT_EQ(plain["contents"]["kind"], "plaintext");
    EXPECT_EQ(plain["range"], range(3, 9, 13));
    EXPECT_TRUE(ask("textDocument/hover", at(3, 1)).is_null());  // blanks
}

TEST_F(Answers, DefinitionLeadsToLabelsDefinesMacrosAndIncludeFiles) {
    struct Case {
        int line, character;
        std::filesystem::path file;
        json range;
    };
    for (const Case& test : {Case{3, 12, program, range(7, 0, 4)}, Case{4, 21, program, range(0, 8, 13)},
                             Case{5, 6, dir.path() / "hll/system.lib", range(1, 0, 4)},
                             Case{1, 12, dir.path() / "axes.inc", range(0, 0, 0)}}) {
        const json found = ask("textDocument/definition", at(test.line, test.character));
        ASSERT_EQ(found.size(), 1u) << test.line;
        EXPECT_EQ(found[0]["uri"], uri_from_path(test.file)) << test.line;
        EXPECT_EQ(found[0]["range"], test.range) << test.line;
    }
}

TEST_F(Answers, SymbolsListProgramsAndDefinesWithTheirRanges) {
    const json hierarchical = {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}};
    const json symbols = ask("textDocument/documentSymbol", json::object(), hierarchical);
    std::vector<std::tuple<std::string, int, json>> found;
    for (const json& symbol : symbols) found.emplace_back(symbol["name"], symbol["kind"], symbol["selectionRange"]);
    const std::vector<std::tuple<std::string, int, json>> expected = {
        {"SPEED", 14, range(0, 8, 13)}, {"main", 2, range(2, 0, 4)}, {"home", 12, range(7, 0, 4)},
        {"plc_program", 24, range(11, 0, 11)}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(symbols[0]["range"], range(0, 0, 17));

    const json flat = ask("textDocument/documentSymbol", json::object());
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[1]["location"]["uri"], uri_from_path(program));
}

TEST_F(Answers, CompletionOffersLabelsInsideCallAndDefinesAndMacrosElsewhere) {
    auto labels = [&](int line, int character) {
        std::vector<std::string> names;
        const json list = ask("textDocument/completion", at(line, character));
        for (const json& item : list["items"]) names.push_back(item["label"]);
        return names;
    };
    EXPECT_EQ(labels(8, 9), std::vector<std::string>{"home"});  // call( )
    const auto elsewhere = labels(6, 0);
    EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "SPEED"), elsewhere.end());
    EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "ramp"), elsewhere.end());
    EXPECT_EQ(std::find(elsewhere.begin(), elsewhere.end(), "home"), elsewhere.end());
}

TEST_F(Answers, KeywordHoverShowsSignatureArgumentsWithRangesAndNotes) {
    struct Case {
        int line, character;
        std::vector<std::string> expected;
    };
    const json markdown = {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}};
    for (const Case& test :
         {Case{4, 6,
               {"axmove(axes, acceleration, position, velocity, ...)", "- `acceleration`: a number or a user variable",
                "0 to 2", "- `velocity`:", "-1024 to 1024", "From acceleration on, the arguments repeat for each selected axis",
                "PLC program: refused"}},
          Case{3, 5, {"call(subroutine)", "- `subroutine`: the label of a program that contains ret()"}},
          Case{9, 5, {"ret()", "PLC program: refused"}}}) {
        const json hover = ask("textDocument/hover", at(test.line, test.character), markdown);
        ASSERT_TRUE(hover.is_object()) << test.line;
        const std::string text = hover["contents"]["value"];
        for (const std::string& part : test.expected) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    // Below every line the made-up check result places a symbol on.
    const json plain = ask("textDocument/hover", at(13, 0), json::object(), std::string(13, '\n') + "trq_limit(1, 5)\n");
    EXPECT_EQ(plain["contents"]["kind"], "plaintext");
    EXPECT_NE(plain["contents"]["value"].get<std::string>().find("  limit: a number or a user variable; unit V; -10 to 9.9997"),
              std::string::npos)
        << plain["contents"]["value"];
}

TEST_F(Answers, CompletionOffersKeywordsWithTheirSignatures) {
    const json list = ask("textDocument/completion", at(6, 0));
    std::map<std::string, std::string> details;
    for (const json& item : list["items"]) details[item["label"]] = item["detail"];
    EXPECT_EQ(details["delay"], "delay(time)");
    EXPECT_EQ(details["gear"], "gear(master, slave, ratio, ...)");
    EXPECT_EQ(details["var12"], "var12 = expression");
    EXPECT_EQ(details["kilimit"], "kilim(axes, limit, ...)");
    EXPECT_EQ(details["relmove"], details["rel_axmove_slave"]);
    EXPECT_FALSE(details["relmove"].empty());
}

TEST_F(Answers, SignatureHelpMarksTheArgumentUnderTheCursor) {
    struct Case {
        std::string line;
        int active;  // the argument the cursor at the end of the line stands on
    };
    for (const Case& test : {Case{"axmove(", 0}, Case{"axmove(1, 0.5", 1}, Case{"axmove(1, 0.5, SPEED, ", 3},
                             Case{"axmove(3, 0.5, 10, 2, 0.25, ", 2},  // the second axis's position
                             Case{"call(", 0}, Case{"cprint(1, 2, 3", 1}}) {
        const json help = ask("textDocument/signatureHelp", at(0, static_cast<int>(test.line.size())), json::object(),
                              test.line + "\n");
        ASSERT_TRUE(help.is_object()) << test.line;
        EXPECT_EQ(help["activeParameter"], test.active) << test.line;
        const json& signature = help["signatures"][0];
        const json& label = signature["parameters"][test.active]["label"];
        const std::string name = signature["label"].get<std::string>().substr(label[0], label[1].get<int>() - label[0].get<int>());
        EXPECT_NE(signature["parameters"][test.active]["documentation"]["value"].get<std::string>().find("`" + name + "`"),
                  std::string::npos)
            << test.line;
    }
    EXPECT_TRUE(ask("textDocument/signatureHelp", at(0, 3), json::object(), "nosuch(1, 2)\n").is_null());
}

TEST_F(Answers, ReferencesOfALabelAndOfADefine) {
    json params = at(7, 2);
    params["context"] = {{"includeDeclaration", true}};
    const json label = ask("textDocument/references", params);
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(label[0]["range"], range(7, 0, 4));
    EXPECT_EQ(label[1]["range"], range(3, 9, 13));

    params = at(0, 10);
    params["context"] = {{"includeDeclaration", false}};
    const json define = ask("textDocument/references", params);
    ASSERT_EQ(define.size(), 1u);
    EXPECT_EQ(define[0]["range"], range(4, 19, 24));
}

}  // namespace
}  // namespace vorn::lsp::testing
