#include "prep/fatal_stop.h"

#include "output/early_end.h"

namespace vorn::prep {

// The run is ending anyway: a file that cannot be written or deleted here
// changes nothing about the message.
void FatalStop::leaving(std::string log_text, std::string_view temporary,
                        std::optional<std::string_view> scratch) const {
    directory_.write(temporary_name_, temporary);
    if (scratch)
        directory_.write(scratch_name_, *scratch);
    else
        directory_.remove(scratch_name_);
    throw EarlyEnd::fatal_stop(std::move(log_text));
}

void FatalStop::deleting_files(std::string log_text) const {
    directory_.remove(temporary_name_);
    directory_.remove(scratch_name_);
    throw EarlyEnd::fatal_stop(std::move(log_text));
}

}  // namespace vorn::prep
