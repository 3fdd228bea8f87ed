// Changes of ranges of a document, and answers that do not wait for a check.
#include <gtest/gtest.h>

#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// Builds one entry of a didChange notification. Positions count from zero, columns are in UTF-16
// units and the end is exclusive, so equal start and end make an insertion.
json ranged(int line, int start, int end_line, int end, const std::string& text) {
    return {{"range", {{"start", position(line, start)}, {"end", position(end_line, end)}}}, {"text", text}};
}

TEST(DocumentSync, ChangesReplaceTheRangesTheyNameOneAfterTheOther) {
    struct Case {
        const char* name;
        std::string opened;
        json changes;
        std::string expected;
    };
    const Case cases[] = {
        {"an insertion then a replacement in what it left", "main:\nend\n",
         json::array({ranged(1, 0, 1, 0, "  bad\n"), ranged(1, 2, 1, 5, "delay(1)")}), "main:\n  delay(1)\nend\n"},
        {"across lines", "main:\n  a\n  b\nend\n", json::array({ranged(1, 2, 2, 3, "c")}), "main:\n  c\nend\n"},
        {"columns in UTF-16 units after non-ASCII text", "x Größe bad\n", json::array({ranged(0, 8, 0, 11, "bud")}),
         "x Größe bud\n"},
        {"a character beyond U+FFFF counts two units", "\xF0\x9F\x98\x80 bad\n", json::array({ranged(0, 3, 0, 6, "ok")}),
         "\xF0\x9F\x98\x80 ok\n"},
        {"the end of a CR LF line stands before its CR", "a\r\nb\r\n", json::array({ranged(0, 1, 0, 5, "z")}), "az\r\nb\r\n"},
        {"a line past the last appends", "a\n", json::array({ranged(7, 0, 9, 0, "b\n")}), "a\nb\n"},
        {"a change without a range replaces the whole text", "a\n",
         json::array({ranged(0, 0, 0, 1, "x"), json{{"text", "whole\n"}}, ranged(0, 0, 0, 0, "> ")}), "> whole\n"},
    };
    for (const Case& test : cases) {
        TempDir dir;
        const auto program = dir.path() / "prog.hll";
        FakeCheck check;
        Session session(check);
        session.initialize().open(program, test.opened);
        session.notify("textDocument/didChange", {{"textDocument", {{"uri", uri_from_path(program)}, {"version", 2}}},
                                                  {"contentChanges", test.changes}});
        // Forces a check, whose overlay shows the text the server holds after all the changes.
        session.request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri_from_path(program)}}}});
        session.run();
        ASSERT_FALSE(check.calls->empty()) << test.name;
        EXPECT_EQ(check.calls->back().overlay.at(program), test.expected) << test.name;
    }
}

// The session's requests are numbered from 1 for initialize, so the two hovers are 2 and 3, the
// definition 4 and the completion 5. The last three come after the change, and none of them may
// set off a check.
TEST(DocumentSync, HoverAnswersFromTheLastCheckWhileAChangeWaits) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    FakeCheck check;
    Session session(check);
    session.initialize().open(program, "main:\n  delay(1)\nend\n");
    const json hover = {{"textDocument", {{"uri", uri_from_path(program)}}}, {"position", position(1, 3)}};
    session.request("textDocument/hover", hover);  // the first answer needs a first check
    session.change(program, "main:\n  delay(2)\nend\n", 2);
    session.request("textDocument/hover", hover);
    session.request("textDocument/definition", hover);
    session.request("textDocument/completion", hover);
    session.run();

    ASSERT_EQ(check.calls->size(), 2u);  // the first, and the pending one once the input ended
    for (int id = 2; id <= 5; ++id) EXPECT_TRUE(session.response(id).contains("result")) << id;
    // Response 3 is the hover sent while the change waits, so it must carry real content and not
    // just an empty result.
    EXPECT_NE(session.response(3)["result"]["contents"]["value"].get<std::string>().find("delay(time)"), std::string::npos);
    // The answers came before the second check's diagnostics.
    size_t answered = 0, published = 0;
    // Keeps the position of the last answer and of the last published list, which is the second
    // check's. Messages without an id or a method fall back to the defaults and match neither.
    for (size_t i = 0; i < session.messages.size(); ++i) {
        if (session.messages[i].value("id", json()) == 5) answered = i;
        if (session.messages[i].value("method", "") == "textDocument/publishDiagnostics") published = i;
    }
    EXPECT_LT(answered, published);
}

}  // namespace
}  // namespace vorn::lsp::testing
