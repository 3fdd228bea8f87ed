// Hover, definition, symbols, completion and references, from a check result
// made up for one program with an include file and a macro library.
#include <gtest/gtest.h>

#include <algorithm>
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
        // Places refer to these files by index: 0 the program, 1 the include file, 2 the library.
        // The name shown to the user and the path on disk are separate, as hll\system.lib and its
        // real location show.
        result.files = {{"prog.hll", program}, {"axes.inc", dir.path() / "axes.inc"},
                        {"hll\\system.lib", dir.path() / "hll/system.lib"}};
        using K = vorn::SymbolKind;
        // Each symbol has the place of its name, then its whole extent: SPEED is 8 to 13, its
        // directive 0 to 17. The include's last number is its index in the files. Names are in
        // lower case, so a test that expects SPEED shows that the name was read back from the
        // text.
        result.symbols = {
            {K::define, "speed", {0, 1, 8, 13}, {0, 1, 0, 17}, "400", -1},
            {K::include, "axes.inc", {0, 2, 10, 18}, {0, 2, 0, 19}, "", 1},
            {K::motion_program, "main", {0, 3, 0, 4}, {0, 3, 0, 5}, "", -1},
            {K::subroutine, "home", {0, 8, 0, 4}, {0, 8, 0, 5}, "", -1},
            {K::plc_program, "plc_program", {0, 12, 0, 11}, {0, 12, 0, 12}, "", -1},
            {K::macro, "ramp", {2, 2, 0, 4}, {2, 2, 0, 7}, "ramp(a)\naxmove(a, 1)", -1},
        };
        // The first number is an index into the symbols, so their order matters: 3 is home, 0
        // speed, 5 ramp.
        result.references = {{3, {0, 4, 9, 13}}, {0, {0, 5, 19, 24}}, {5, {0, 6, 4, 8}}};
    }

    // Runs one request about the program and returns its result.
    json ask(const std::string& method, json params, json capabilities = json::object(),
             const std::string& text = program_text) {
        return answer(method, std::move(params), std::move(capabilities), text)["result"];
    }
    // The whole response, its error included.
    json answer(const std::string& method, json params, json capabilities = json::object(),
                const std::string& text = program_text) {
        // The check is a callback that ignores its arguments and returns the fixture's result. A
        // test that passes another text still gets these symbols unless it changes `result` before
        // asking.
        Session session([this](std::string_view, const platform::Environment&, const SourceOverlay&) { return result; });
        params["textDocument"] = {{"uri", uri_from_path(program)}};
        // Each call runs a session of its own from initialize to the response, so nothing carries
        // over between two requests of a test.
        session.initialize(capabilities).open(program, text).request(method, params);
        session.run();
        return session.response(session.last_id());
    }

    // Must stay before `program`, whose initializer reads the path; members are built in the order
    // they are declared.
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
    // The positions fall inside words: 3:11 is within home, 9 to 13, and 4:20 within SPEED, 19 to
    // 24. Position 1:3 is on the word #include, not on the file name at 10 to 18, and still
    // describes the included file.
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
    // A client that declares no content format gets plain text. The range covers the whole word,
    // whatever column in it was asked about.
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
    // The include and the macro are left out, so four of the six symbols remain. The kinds are the
    // protocol's numbers: 14 constant, 2 module, 12 function, 24 event.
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
    // Column 9 lies between the parentheses. The list must be exactly home: main and plc_program
    // are labels too, but are not offered here.
    EXPECT_EQ(labels(8, 9), std::vector<std::string>{"home"});  // call( )
    const auto elsewhere = labels(6, 0);
    EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "SPEED"), elsewhere.end());
    EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "ramp"), elsewhere.end());
    EXPECT_EQ(std::find(elsewhere.begin(), elsewhere.end(), "home"), elsewhere.end());
}

// A file outside the user's (no workspace folder: outside the open program's
// folder) that the program includes: its "labels" and defines are not offered.
TEST_F(Answers, CompletionTakesNothingFromAFileOutsideTheUsers) {
    TempDir system;
    system.write("passwd", "root:x:0:0\n");
    // The file becomes index 3, which the include and the two symbols added below refer to.
    result.files.push_back({"/etc/passwd", system.path() / "passwd"});
    using K = vorn::SymbolKind;
    result.symbols.push_back({K::include, "/etc/passwd", {0, 2, 10, 21}, {0, 2, 0, 22}, "", 3});
    result.symbols.push_back({K::subroutine, "root", {3, 1, 0, 4}, {3, 1, 0, 5}, "", -1});
    result.symbols.push_back({K::define, "shell", {3, 1, 5, 10}, {3, 1, 0, 10}, "0", -1});
    auto labels = [&](int line, int character) {
        std::vector<std::string> names;
        const json list = ask("textDocument/completion", at(line, character));
        for (const json& item : list["items"]) names.push_back(item["label"]);
        return names;
    };
    EXPECT_EQ(labels(8, 9), std::vector<std::string>{"home"});  // call( )
    const auto elsewhere = labels(6, 0);
    // SPEED shows that defines are still offered, so the absence of shell is not due to an empty
    // list.
    EXPECT_NE(std::find(elsewhere.begin(), elsewhere.end(), "SPEED"), elsewhere.end());
    EXPECT_EQ(std::find(elsewhere.begin(), elsewhere.end(), "shell"), elsewhere.end());
}

TEST_F(Answers, KeywordHoverShowsSignatureArgumentsWithRangesAndNotes) {
    struct Case {
        int line, character;
        std::vector<std::string> expected;
    };
    const json markdown = {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}};
    // None of axmove, call and ret is a symbol of the check result, so these hovers describe
    // keywords. The library's macro uses axmove in its body without making it a symbol.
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
    // A label need not be the name in its signature: kilimit shows that of kilim, and relmove
    // shares one with rel_axmove_slave.
    EXPECT_EQ(details["kilimit"], "kilim(axes, limit, ...)");
    EXPECT_EQ(details["relmove"], details["rel_axmove_slave"]);
    // Indexing the map creates an empty entry for a missing label, so two absent labels would pass
    // the comparison above; this rules that out.
    EXPECT_FALSE(details["relmove"].empty());
}

TEST_F(Answers, SignatureHelpMarksTheArgumentUnderTheCursor) {
    struct Case {
        std::string line;
        int active;  // the argument the cursor at the end of the line stands on
    };
    // The active parameter wraps where arguments repeat. In the fourth case five commas put the
    // cursor on argument 5, from 0; parameters 1 to 3 repeat, so 4 is the acceleration again and 5
    // the position, parameter 2. In cprint, argument 2 falls back on parameter 1.
    for (const Case& test : {Case{"axmove(", 0}, Case{"axmove(1, 0.5", 1}, Case{"axmove(1, 0.5, SPEED, ", 3},
                             Case{"axmove(3, 0.5, 10, 2, 0.25, ", 2},  // the second axis's position
                             Case{"call(", 0}, Case{"cprint(1, 2, 3", 1}}) {
        const json help = ask("textDocument/signatureHelp", at(0, static_cast<int>(test.line.size())), json::object(),
                              test.line + "\n");
        ASSERT_TRUE(help.is_object()) << test.line;
        EXPECT_EQ(help["activeParameter"], test.active) << test.line;
        const json& signature = help["signatures"][0];
        // A parameter's label is a pair of offsets, start and end, into the signature's label. The
        // name cut out with them must appear in that same parameter's documentation, which ties
        // the two together.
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


TEST_F(Answers, RenameChangesTheDefinitionAndEveryUseWhereverTheyAre) {
    const std::string library = uri_from_path(dir.path() / "hll/system.lib");
    const std::string own = uri_from_path(program);
    struct Case {
        const char* what;
        int line, character;
        const char* new_name;
        std::map<std::string, json> changes;  // by URI: the ranges replaced
    };
    const Case cases[] = {
        {"a label, from its use", 3, 10, "homing", {{own, json::array({range(3, 9, 13), range(7, 0, 4)})}}},
        {"a define, from its definition", 0, 9, "feed", {{own, json::array({range(0, 8, 13), range(4, 19, 24)})}}},
        {"a macro, in the library too", 5, 5, "slope", {{own, json::array({range(5, 4, 8)})}, {library, json::array({range(1, 0, 4)})}}},
        {"a label, only in case", 7, 1, "HOME", {{own, json::array({range(3, 9, 13), range(7, 0, 4)})}}},
    };
    for (const Case& test : cases) {
        json params = at(test.line, test.character);
        params["newName"] = test.new_name;
        const json changes = ask("textDocument/rename", params)["changes"];
        ASSERT_EQ(changes.size(), test.changes.size()) << test.what << ": " << changes;
        for (const auto& [uri, ranges] : test.changes) {
            json replaced = json::array();
            for (const json& edit : changes.at(uri)) {
                EXPECT_EQ(edit["newText"], test.new_name) << test.what;
                replaced.push_back(edit["range"]);
            }
            EXPECT_EQ(replaced, ranges) << test.what;
        }
        // The name under the cursor, in this document, is what the rename replaces.
        const json prepared = ask("textDocument/prepareRename", at(test.line, test.character));
        // Every case needs an entry for the program, because prepareRename answers for the open
        // document and its range must be one of the edits there.
        EXPECT_TRUE(std::ranges::find(test.changes.at(own), prepared) != test.changes.at(own).end())
            << test.what << ": " << prepared;
    }
}

TEST_F(Answers, RenameIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        int line, character;
        const char* new_name;
        const char* reason;
    };
    // The first five cases fail on the new name, the last two on the cursor's place. RAMP clashes
    // with the macro ramp, so the comparison ignores case. Position 1:3 is on the word #include,
    // where hover has an answer but rename has nothing to change.
    const Case cases[] = {
        {"a keyword", 3, 10, "while", "'while' is a keyword"},
        {"a user variable", 0, 9, "var3", "'var3' is a keyword"},
        {"another label", 3, 10, "main", "'main' already names a motion program in prog.hll"},
        {"the macro's name", 0, 9, "RAMP", "'RAMP' already names a macro in hll\\system.lib"},
        {"no name", 3, 10, "2nd home", "'2nd home' is no name"},
        {"a keyword under the cursor", 4, 6, "go", "there is no label, define or macro here"},
        {"a comment", 1, 3, "x", "there is no label, define or macro here"},
    };
    for (const Case& test : cases) {
        json params = at(test.line, test.character);
        params["newName"] = test.new_name;
        const json response = answer("textDocument/rename", params);
        ASSERT_TRUE(response.contains("error")) << test.what << ": " << response;
        // The protocol's code for a well-formed request that could not be carried out.
        EXPECT_EQ(response["error"]["code"], -32803) << test.what;
        EXPECT_NE(response["error"]["message"].get<std::string>().find(test.reason), std::string::npos)
            << test.what << ": " << response["error"]["message"];
    }
    EXPECT_EQ(ask("textDocument/prepareRename", at(3, 10)), range(3, 9, 13));
    EXPECT_TRUE(ask("textDocument/prepareRename", at(4, 6)).is_null());  // axmove
}

TEST_F(Answers, HighlightMarksTheDefinitionAndTheUsesInTheDocument) {
    const json highlights = ask("textDocument/documentHighlight", at(3, 10));
    // The definition gets kind 3, the protocol's write, and a use gets 2, its read. As in
    // references, the definition comes first.
    EXPECT_EQ(highlights, json::array({{{"range", range(7, 0, 4)}, {"kind", 3}}, {{"range", range(3, 9, 13)}, {"kind", 2}}}));
    // The macro is defined in the library: only its call is in this document.
    EXPECT_EQ(ask("textDocument/documentHighlight", at(5, 5)), json::array({{{"range", range(5, 4, 8)}, {"kind", 2}}}));
    // A keyword gives an empty list here, whereas prepareRename gives null.
    EXPECT_EQ(ask("textDocument/documentHighlight", at(4, 6)), json::array());
}

TEST_F(Answers, LinksLeadFromIncludeNamesToTheFileAndFromMacroCallsToTheLibraryLine) {
    const json links = ask("textDocument/documentLink", json::object());
    // The include's link covers the name without its quotes. The macro's link ends in #L2, a line
    // counted from 1, unlike the ranges. The uses of home and SPEED get no link.
    EXPECT_EQ(links, json::array({{{"range", range(1, 10, 18)}, {"target", uri_from_path(dir.path() / "axes.inc")}},
                                  {{"range", range(5, 4, 8)}, {"target", uri_from_path(dir.path() / "hll/system.lib") + "#L2"}}}));
}

TEST_F(Answers, FoldingRangesFollowTheStructureLabelsAndCommentBlocks) {
    const std::string text =
        "; cell\n; second line\nmain:\n    if (var1 > 1)\n        delay(1)\n    else\n        delay(2)\n"
        "        delay(3)\n    endif\n    while (var2 < 3)\n        var2 = var2 + 1\n    wend\n    if (x) ; not folded\n"
        "    endif ; if\nend\n";
    result.symbols = {{vorn::SymbolKind::motion_program, "main", {0, 3, 0, 4}, {0, 3, 0, 0, 15}, "", -1}};
    result.references.clear();
    const json ranges = ask("textDocument/foldingRange", json::object(), json::object(), text);
    const auto fold = [](int start, int end) { return json{{"startLine", start}, {"endLine", end}}; };
    json comment = fold(0, 1);
    comment["kind"] = "comment";
    EXPECT_EQ(ranges, json::array({comment, fold(2, 13), fold(3, 4), fold(5, 7), fold(9, 10)}));
}

TEST_F(Answers, InlayHintsNameEachArgumentAndShowADefinesValue) {
    const std::string text = std::string(program_text) + "    axmove(3, 0.5, 0, 4, 0.7, 1, 5) ; axmove(1, 2)\n    delay(100)\n";
    const json hints = ask("textDocument/inlayHint", {{"range", range(0, 0, 0)}}, json::object(), text);
    json whole = ask("textDocument/inlayHint", {{"range", {{"start", position(0, 0)}, {"end", position(20, 0)}}}},
                     json::object(), text);
    std::vector<std::string> shown;
    for (const json& hint : whole)
        shown.push_back(std::to_string(hint["position"]["line"].get<int>()) + ":" +
                        std::to_string(hint["position"]["character"].get<int>()) + " " + hint["label"].get<std::string>());
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "4:11 axes:", "4:14 acceleration:", "4:19 position:", "4:24 = 400", "4:26 velocity:",
                         "13:11 axes:", "13:14 acceleration:", "13:19 position:", "13:22 velocity:",
                         "13:25 acceleration:", "13:30 position:", "13:33 velocity:"}));
    EXPECT_TRUE(hints.empty());  // none on the first line
    // Kind 2 is the protocol's parameter hint and 1 its type hint; index 3 is the value shown
    // after SPEED.
    EXPECT_EQ(whole[0]["kind"], 2);
    EXPECT_EQ(whole[0]["paddingRight"], true);
    EXPECT_EQ(whole[3]["kind"], 1);
}

TEST_F(Answers, HoverOnANumberNamesItsArgumentWithUnitAndRange) {
    const json markdown = {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}};
    const json velocity = ask("textDocument/hover", at(4, 27), markdown);  // 400 in axmove(1, 0.5, SPEED, 400)
    ASSERT_TRUE(velocity.is_object());
    const std::string text = velocity["contents"]["value"];
    // The text numbers arguments from 1, so 400 is the fourth. The range below covers just the
    // number, columns 26 to 29.
    EXPECT_NE(text.find("argument 4 of `axmove`"), std::string::npos) << text;
    EXPECT_NE(text.find("`velocity`"), std::string::npos) << text;
    EXPECT_NE(text.find("-1024 to 1024"), std::string::npos) << text;
    EXPECT_EQ(velocity["range"], range(4, 26, 29));
    const json acceleration = ask("textDocument/hover", at(4, 15), markdown);  // on the "." of 0.5
    EXPECT_NE(acceleration["contents"]["value"].get<std::string>().find("`acceleration`"), std::string::npos);
    EXPECT_TRUE(ask("textDocument/hover", at(9, 8)).is_null());  // ret(): no argument
}

TEST_F(Answers, CompletionOffersWhatFitsWhereTheCursorStands) {
    // The added lines are 13, 14 and 15, from 0. Each breaks off where a case puts its cursor, at
    // columns 11, 15 and 6, as when typing has just stopped there.
    const std::string text = std::string(program_text) + "    var1 = \n    if (var2 > \n    de\n";
    const json snippets = {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}};
    struct Case {
        const char* where;
        int line, character;
        std::vector<std::string> offered, not_offered;
    };
    // What is already typed does not narrow the list: after `de`, axmove is offered along with
    // delay. The macro ramp is offered where a statement starts but not as an argument or after =,
    // and `and` within a condition but not at the start.
    const Case cases[] = {
        {"the start of a statement", 6, 0, {"if", "while", "axmove", "var1", "ramp", "SPEED", "#define"}, {"abs", "and", "on"}},
        {"a word begun at the start", 15, 6, {"delay", "axmove"}, {"abs"}},
        {"an argument", 4, 19, {"SPEED", "var1", "abs", "pos1", "index_reg"}, {"if", "while", "axmove", "ramp", "call"}},
        {"after =", 13, 11, {"var2", "abs", "SPEED"}, {"if", "delay", "ramp"}},
        {"a condition", 14, 15, {"var1", "and", "SPEED"}, {"while", "ret"}},
    };
    for (const Case& test : cases) {
        const json list = ask("textDocument/completion", at(test.line, test.character), snippets, text);
        std::map<std::string, json> items;
        for (const json& item : list["items"]) items[item["label"]] = item;
        for (const std::string& label : test.offered) EXPECT_TRUE(items.contains(label)) << label << " at " << test.where;
        for (const std::string& label : test.not_offered) EXPECT_FALSE(items.contains(label)) << label << " at " << test.where;
    }
    const json list = ask("textDocument/completion", at(6, 0), snippets, text);
    std::map<std::string, json> items;
    for (const json& item : list["items"]) items[item["label"]] = item;
    // Each parameter becomes a numbered placeholder, with the group that may repeat inserted once;
    // format 2 tells the client to expand them.
    EXPECT_EQ(items["axmove"]["insertText"], "axmove(${1:axes}, ${2:acceleration}, ${3:position}, ${4:velocity})");
    EXPECT_EQ(items["axmove"]["insertTextFormat"], 2);
    EXPECT_FALSE(items["endif"].contains("insertText"));  // no arguments
    // A client without snippets gets the words alone.
    const json plain = ask("textDocument/completion", at(6, 0), json::object(), text);
    for (const json& item : plain["items"]) EXPECT_FALSE(item.contains("insertText")) << item["label"];
}

}  // namespace
}  // namespace vorn::lsp::testing
