// A fresh directory with the files of one preparation run, and a helper that
// runs a pass expecting the fatal stop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "output/early_end.h"
#include "platform/files.h"
#include "prep/fatal_stop.h"
#include "support/temp_dir.h"

namespace vorn::prep {

inline constexpr const char* temporary_name = "prog.TMP";
inline constexpr const char* scratch_name = "prog.TM1";

struct PrepDir {
    vorn::testing::TempDir dir;
    platform::Directory directory{dir.path()};
    FatalStop stop{temporary_name, scratch_name, directory};

    // Runs `pass`, which must end the run by the fatal stop; returns the log
    // text, and leaves what the stop says on standard error in `reason`.
    std::string fatal_log(const std::function<void()>& pass, std::string* reason = nullptr) const {
        try {
            pass();
        } catch (const EarlyEnd& end) {
            EXPECT_EQ(end.exit_status(), 0);
            EXPECT_TRUE(end.ending().error_status && end.ending().ok_status);
            EXPECT_FALSE(end.ending().delete_temporary_files);
            if (reason) *reason = end.reason();
            return end.log_text();
        }
        ADD_FAILURE() << "the pass ended without a fatal stop";
        return {};
    }
};

}  // namespace vorn::prep
