// Quick fixes through the server on the compiler's own check: each applied
// edit mends the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/source_text.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// Turns a protocol range into the Range that with_change takes: start and end, each a line and a
// character, both counted from 0.
Range range_of(const json& range) {
    return {{range["start"]["line"], range["start"]["character"]}, {range["end"]["line"], range["end"]["character"]}};
}

// Each program is opened with its fault, the fix is picked from the code actions by title, and its
// edit is applied to the text. The result must match `mended` exactly and then pass a fresh check
// without errors.
TEST(QuickFixes, EachFixMendsWhatItsDiagnosticSays) {
    struct Case {
        const char* name;
        std::string text;
        std::string title;    // of the fix applied
        std::string mended;   // the text after it
    };
    // Closes main and adds an empty plc_program. The missing endif or wend has to go before the
    // first `end` of this tail, while a created subroutine goes after all of it.
    const std::string tail = "end\nplc_program:\nend\n";
    const Case cases[] = {
        {"a misspelt define", "#define FEED 250\nmain:\n    delay(FEDD)\n" + tail, "Replace with the define 'FEED'",
         "#define FEED 250\nmain:\n    delay(FEED)\n" + tail},
        {"a missing endif", "main:\n    if (var1 > 2)\n        delay(1)\n" + tail, "Insert 'endif'",
         "main:\n    if (var1 > 2)\n        delay(1)\n    endif\n" + tail},
        {"a missing wend", "main:\n  while (var1 > 2)\n    var1 = var1 - 1\n" + tail, "Insert 'wend'",
         "main:\n  while (var1 > 2)\n    var1 = var1 - 1\n  wend\n" + tail},
        {"a call of a missing label", "main:\n    call(Homing)\n" + tail, "Create the subroutine 'Homing'",
         "main:\n    call(Homing)\n" + tail + "\nHoming:\n    ret()\nend\n"},
        {"a motion program started that is missing", "plc_program:\n    run_m_program(feeder)\nend\n",
         "Create the motion program 'feeder'", "plc_program:\n    run_m_program(feeder)\nend\n\nfeeder:\nend\n"},
    };
    for (const Case& test : cases) {
        TempDir dir;
        const auto program = dir.path() / "prog.hll";
        Session session(vorn::check);
        session.initialize().open(program, test.text);
        session.request("textDocument/codeAction", {{"textDocument", {{"uri", uri_from_path(program)}}},
                                                    {"range", {{"start", position(0, 0)}, {"end", position(99, 0)}}},
                                                    {"context", {{"diagnostics", json::array()}}}});
        session.run();
        // The program must have diagnostics before the fix, or a clean check afterwards would
        // prove nothing.
        ASSERT_FALSE(session.published(program).empty()) << test.name;
        EXPECT_FALSE(session.published(program).back().empty()) << test.name;
        const json actions = session.response(session.last_id())["result"];
        // Searched by title because a diagnostic may offer several fixes, in an order the test
        // does not fix.
        const auto fix = std::find_if(actions.begin(), actions.end(), [&](const json& a) { return a["title"] == test.title; });
        ASSERT_NE(fix, actions.end()) << test.name << ": " << actions;
        const json edits = (*fix)["edit"]["changes"][uri_from_path(program)];
        // With a single edit the range can be applied straight to the opened text. Several edits
        // would shift each other's positions.
        ASSERT_EQ(edits.size(), 1u) << test.name;
        const std::string mended = with_change(SourceText(test.text), range_of(edits[0]["range"]), edits[0]["newText"].get<std::string>());
        EXPECT_EQ(mended, test.mended) << test.name;

        // Until here the program existed only as the text opened in the session. The second check
        // gets no overlay, so it needs the mended text on disk.
        dir.write("prog.hll", mended);
        platform::Environment environment;
        // The check is given the bare name "prog.hll", which is resolved against this directory.
        environment.working_directory = dir.path();
        const CheckResult checked = vorn::check("prog.hll", environment);
        // Only errors count, so a mended program may still draw warnings. The message guards
        // against an empty list before it takes the first diagnostic.
        EXPECT_EQ(checked.errors, 0) << test.name << ": " << (checked.diagnostics.empty() ? "" : checked.diagnostics[0].text);
    }
}

}  // namespace
}  // namespace vorn::lsp::testing
