// A fresh directory and fatal stop for one text pass, as the preparation gives
// them; a fatal stop ending the pass is a normal outcome of an input.
#pragma once

#include "output/early_end.h"
#include "platform/files.h"
#include "prep/fatal_stop.h"
#include "support/temp_dir.h"

namespace vorn::fuzz {

struct PassHarness {
    testing::TempDir dir;
    platform::Directory directory{dir.path()};
    prep::FatalStop stop{"prog.TMP", "prog.TM1", directory};

    template <typename Pass>
    void run(Pass&& pass) const {
        try {
            pass();
        } catch (const EarlyEnd&) {
        }
    }
};

}  // namespace vorn::fuzz
