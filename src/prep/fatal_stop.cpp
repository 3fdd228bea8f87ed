#include "prep/fatal_stop.h"

#include "output/early_end.h"

namespace vorn::prep {

// A file that cannot be written completely turns the stop into an abort that
// reports it after the stop's own message.
void FatalStop::leaving(std::string log_text, std::string_view temporary,
                        std::optional<std::string_view> scratch) const {
    if (auto error = directory_.write(temporary_name_, temporary))
        throw EarlyEnd::write_failure(temporary_name_, error, std::move(log_text));
    if (!scratch) {
        directory_.remove(scratch_name_);
    } else if (auto error = directory_.write(scratch_name_, *scratch)) {
        throw EarlyEnd::write_failure(scratch_name_, error, std::move(log_text));
    }
    throw EarlyEnd::fatal_stop(std::move(log_text));
}

void FatalStop::deleting_files(std::string log_text) const {
    directory_.remove(temporary_name_);
    directory_.remove(scratch_name_);
    throw EarlyEnd::fatal_stop(std::move(log_text));
}

}  // namespace vorn::prep
