// Rounds of checks that run while the workspace takes further changes.
#include <gtest/gtest.h>

#include <functional>

#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// A change the workspace is told of while a round is out, which the round's
// check may have missed, leaves the program stale: the next round checks it
// again with what the change brought.
TEST(CheckRounds, AChangeWhileARoundIsOutChecksTheProgramAgain) {
    struct Case {
        const char* name;
        std::function<void(Workspace&, const TempDir&)> change;
        size_t errors;  // published after the second round
    };
    const Case cases[] = {
        {"the program's open text", [](Workspace& workspace, const TempDir& dir) {
             workspace.change(uri_from_path(dir.path() / "prog.hll"), 2, "#include \"lib/steps.inc\"\nbad\n");
         }, 1},
        // The round's check is the first to read the include file, in a folder of its own.
        {"an include file on disk", [](Workspace& workspace, const TempDir& dir) {
             dir.write("lib/steps.inc", "bad\n");
             workspace.file_changed(dir.path() / "lib" / "steps.inc");
         }, 1},
        {"the settings", [](Workspace& workspace, const TempDir&) { workspace.set_settings({}); }, 0},
    };
    for (const Case& test : cases) {
        TempDir dir;
        dir.write("lib/steps.inc", "good\n");
        const auto program = dir.path() / "prog.hll";
        FakeCheck check;
        Workspace workspace(check, {});
        workspace.open(uri_from_path(program), program, 1, "#include \"lib/steps.inc\"\n");

        std::optional<CheckRound> round = workspace.next_round();
        ASSERT_TRUE(round) << test.name;
        round->run(nullptr);
        test.change(workspace, dir);
        EXPECT_TRUE(workspace.finish_round(std::move(*round))) << test.name;

        std::optional<CheckRound> again = workspace.next_round();
        ASSERT_TRUE(again) << test.name;
        again->run(nullptr);
        EXPECT_TRUE(workspace.finish_round(std::move(*again))) << test.name;
        EXPECT_FALSE(workspace.next_round()) << test.name;
        EXPECT_EQ(check.calls->size(), 2u) << test.name;
        size_t published = 0;
        for (const PublishedDiagnostics& file : workspace.publish()) published += file.diagnostics.size();
        EXPECT_EQ(published, test.errors) << test.name;
    }
}

}  // namespace
}  // namespace vorn::lsp::testing
