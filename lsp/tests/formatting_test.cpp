// The layout of vornc --format for an open document, as the edits of the lines
// it changes: the whole document or the lines of a range; refused where the
// layout would change what the program compiles to.
#include <gtest/gtest.h>

#include <string>

#include "driver/check.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

const std::string unformatted = "plc_program:\nend\nmain:\nIF (var1 == 1)\ndelay(1,2)\nENDIF\nend\n";

// The server's answer to one formatting request about prog.hll holding `text`.
json format(const TempDir& dir, const std::string& text, const std::string& method, json params = json::object()) {
    Session session([](std::string_view command_line, const platform::Environment& environment,
                       const SourceOverlay& overlay) { return vorn::check(command_line, environment, overlay); });
    params["textDocument"] = {{"uri", uri_from_path(dir.path() / "prog.hll")}};
    params["options"] = {{"tabSize", 4}, {"insertSpaces", true}};
    session.initialize().open(dir.path() / "prog.hll", text).request(method, params);
    session.run();
    return session.response(session.last_id());
}

json line_edit(int line, int end, const std::string& text) {
    return {{"range", {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", end}}}}},
            {"newText", text}};
}

TEST(Formatting, TheWholeDocumentGetsTheEditsOfTheLinesTheLayoutChanges) {
    TempDir dir;
    const json answer = format(dir, unformatted, "textDocument/formatting");
    EXPECT_EQ(answer["result"], json::array({line_edit(3, 14, "    if (var1 == 1)"), line_edit(4, 10, "        delay(1, 2)"),
                                             line_edit(5, 5, "    endif")}));
}

TEST(Formatting, ARangeGetsTheEditsOfItsLinesOnly) {
    TempDir dir;
    const json range = {{"start", {{"line", 4}, {"character", 0}}}, {"end", {{"line", 4}, {"character", 3}}}};
    const json answer = format(dir, unformatted, "textDocument/rangeFormatting", {{"range", range}});
    EXPECT_EQ(answer["result"], json::array({line_edit(4, 10, "        delay(1, 2)")}));
}

// A #define that the label body's indentation would push past a piece's 255 characters.
TEST(Formatting, ALayoutThatWouldChangeTheProgramIsRefusedWithTheReason) {
    TempDir dir;
    const std::string text = "#define q " + std::string(60, '7') + "\nmain:\nvar1   =  q+q+q+q\nend\n";
    const json answer = format(dir, text, "textDocument/formatting");
    EXPECT_EQ(answer["error"]["code"], -32803) << answer.dump();
    EXPECT_NE(answer["error"]["message"].get<std::string>().find("not laid out"), std::string::npos) << answer.dump();
}

}  // namespace
}  // namespace vorn::lsp::testing
