// How a text pass ends the run early: it first leaves the temporary source file
// and the scratch file as the pass defines for that moment, then ends the run
// with the fatal stop (the log text, VORNCERR.TMP and VORNCOK.TMP, exit status 0).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vorn::prep {

class FatalStop {
public:
    FatalStop(std::string temporary_name, std::string scratch_name, const platform::Directory& directory)
        : temporary_name_(std::move(temporary_name)),
          scratch_name_(std::move(scratch_name)),
          directory_(directory) {}

    // Leaves the temporary source file holding `temporary` and the scratch file
    // holding `scratch` (no scratch file when there is none), then ends the run.
    [[noreturn]] void leaving(std::string log_text, std::string_view temporary,
                              std::optional<std::string_view> scratch = std::nullopt) const;

    // Deletes the temporary source file and the scratch file, then ends the run.
    [[noreturn]] void deleting_files(std::string log_text) const;

    const std::string& temporary_name() const { return temporary_name_; }
    const std::string& scratch_name() const { return scratch_name_; }
    const platform::Directory& directory() const { return directory_; }

private:
    std::string temporary_name_;
    std::string scratch_name_;
    const platform::Directory& directory_;
};

}  // namespace vorn::prep
