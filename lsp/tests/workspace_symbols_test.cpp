// Workspace symbols: the names every source file under the folders defines.
#include <gtest/gtest.h>

#include "lsp/workspace_symbols.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// Each symbol is flattened to "name kind line:start-end", so one comparison covers names, kinds,
// places and order. The numbers beside the text's lines are the zero-based lines expected in the
// result.
TEST(WorkspaceSymbols, ReadsLabelsDefinesAndMacrosAsTheTextPassesDo) {
    const std::string text =
        "#define FEED 250 ; speed\n"   // 0
        "  #DEFINE  Slow 1\n"          // 1
        "#defineX 3\n"                 // 2: no directive
        "main:\n"                      // 3
        "  home :  ; comment\n"        // 4
        "; park:\n"                    // 5: a comment
        "call(park)\n"                 // 6: no label
        "#start_macro\n"               // 7
        "ramp(a, b)\n"                 // 8
        "#end_macro\n";                // 9
    std::vector<std::string> found;
    for (const WorkspaceSymbol& symbol : symbols_in_text(text, "file:///p.hll", "p.hll"))
        found.push_back(symbol.name + " " + std::to_string(static_cast<int>(symbol.kind)) + " " +
                        std::to_string(symbol.location.range.start.line) + ":" +
                        std::to_string(symbol.location.range.start.character) + "-" +
                        std::to_string(symbol.location.range.end.character));
    EXPECT_EQ(found, (std::vector<std::string>{"FEED 14 0:8-12", "Slow 14 1:11-15", "main 2 3:0-4", "home 2 4:2-6",
                                               "ramp 12 8:0-4"}));
}

// The query is in upper case while two of the expected names are in lower case, so the match must
// ignore case. The files also cover an extension in capitals and a subfolder.
TEST(WorkspaceSymbols, SearchEveryFileUnderTheFoldersOpenOrNot) {
    TempDir dir;
    dir.write("cell/prog.hll", "main:\nend\n");
    dir.write("cell/lib/gains.INC", "#define GAIN_X 3\n");
    dir.write("cell/hll/system.lib", "#start_macro\ngain_ramp(a)\n#end_macro\n");
    // Holds a name that would match, but in a file that is no source file, so it must stay out of
    // the result.
    dir.write("cell/notes.txt", "#define GAIN_NOTE 1\n");
    const auto program = dir.path() / "cell/prog.hll";
    Session session;
    session.initialize({}, {}).notify("workspace/didChangeWorkspaceFolders",
                                      {{"event", {{"added", {{{"uri", uri_from_path(dir.path() / "cell")}, {"name", "cell"}}}},
                                                  {"removed", json::array()}}}});
    // Only this text defines gain_open; finding it shows that the open document was searched.
    session.open(program, "main:\n#define gain_open 1\nend\n");  // the open text, not the disk's
    session.request("workspace/symbol", {{"query", "GAIN"}});
    session.run();
    const json response = session.response(session.last_id());
    ASSERT_TRUE(response.contains("result")) << response;
    std::vector<std::string> names;
    for (const json& symbol : response["result"])
        names.push_back(symbol["name"].get<std::string>() + " in " + symbol["containerName"].get<std::string>());
    // Sorted so that the test does not depend on the order of the search; capitals come before
    // small letters, which puts GAIN_X first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GAIN_X in gains.INC", "gain_open in prog.hll", "gain_ramp in system.lib"}));
}

}  // namespace
}  // namespace vorn::lsp::testing
