// How a text pass ends the run early: it first leaves the temporary source file
// and the scratch file as the pass defines for that moment, then ends the run
// with the fatal stop (the log text, VORNCERR.TMP and VORNCOK.TMP, exit status 0).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "output/early_end.h"
#include "platform/files.h"
#include "prep/pieces.h"

namespace vorn::prep {

// What a stop throws instead while the passes run together over the lines of
// the program: the first stop met there need not be the first one the passes
// make when each runs over the whole output of the one before (an earlier pass
// may still stop at a later line), and the files a stop leaves hold a pass's
// whole text; so the passes are then run one after another to make it.
struct StopInPipeline {};

class FatalStop {
public:
    // `size_limit`: how large the prepared program may grow (tests make it small).
    FatalStop(std::string temporary_name, std::string scratch_name, const platform::Directory& directory,
              std::size_t size_limit = max_prepared_size)
        : temporary_name_(std::move(temporary_name)),
          scratch_name_(std::move(scratch_name)),
          directory_(directory),
          size_limit_(size_limit) {}

    // The message of a pass whose text grew beyond the limit, "Program larger than 256 MB after `step`".
    std::optional<std::string> beyond_size_limit(std::size_t size, std::string_view step) const;

    // Leaves the temporary source file holding `temporary` and the scratch file
    // holding `scratch` (no scratch file when there is none), then ends the run;
    // `reason` goes to standard error beside the log's message.
    [[noreturn]] void leaving(StopMessage message, std::string_view temporary,
                              std::optional<std::string_view> scratch = std::nullopt, std::string reason = {}) const;

    // Deletes the temporary source file and the scratch file, then ends the run.
    [[noreturn]] void deleting_files(StopMessage message) const;

    // Creates the scratch file empty, as a pass that works through it does
    // first. When it cannot be created, ends the run leaving the temporary
    // source file holding `temporary` and whatever stands under the scratch
    // file's name.
    void create_scratch_file(std::string_view temporary) const;

    // The same stop for the passes run together: every way of ending the run
    // throws StopInPipeline and leaves the files as they stand.
    FatalStop in_pipeline() const {
        FatalStop stop = *this;
        stop.in_pipeline_ = true;
        return stop;
    }

    std::size_t size_limit() const { return size_limit_; }
    const std::string& temporary_name() const { return temporary_name_; }
    const std::string& scratch_name() const { return scratch_name_; }
    const platform::Directory& directory() const { return directory_; }

private:
    // Leaves the temporary source file holding `temporary`; an abort when it cannot be written.
    void leave_temporary(std::string_view temporary, std::string& log_text) const;

    std::string temporary_name_;
    std::string scratch_name_;
    const platform::Directory& directory_;
    std::size_t size_limit_;
    bool in_pipeline_ = false;
};

}  // namespace vorn::prep
