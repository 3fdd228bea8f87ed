#include "lsp/check_cancellation.h"

#include <gtest/gtest.h>

namespace vorn::lsp {
namespace {

const std::filesystem::path program = "/cell/prog.hll", include = "/cell/steps.inc", other = "/line/other.hll",
                            third = "/line/third.hll";

TEST(CheckCancellation, StopsTheCheckANewerMessageOutdates) {
    CheckCancellation cancellation;
    // A change of a file the check reads, in any case of its name, stops it as it comes.
    const std::atomic<bool>* stop = cancellation.starting({program, include});
    cancellation.queued({});
    cancellation.queued({false, {other}});
    EXPECT_FALSE(*stop);
    cancellation.queued({false, {"/cell/STEPS.INC"}});
    EXPECT_TRUE(*stop);
    cancellation.finished();

    // A check that starts while such a message waits stops at once; another one
    // only once the server has taken it does not.
    EXPECT_TRUE(*cancellation.starting({include}));
    cancellation.finished();
    EXPECT_FALSE(*cancellation.starting({third}));
    cancellation.finished();
    for (int taken = 0; taken < 3; ++taken) cancellation.taken();
    EXPECT_FALSE(*cancellation.starting({include}));

    // New settings stop any check; a message that comes between checks stops none.
    cancellation.queued({true, {}});
    EXPECT_TRUE(*stop);
    cancellation.finished();
    cancellation.taken();
    cancellation.queued({false, {program}});
    cancellation.taken();
    EXPECT_FALSE(*cancellation.starting({program}));
}

}  // namespace
}  // namespace vorn::lsp
