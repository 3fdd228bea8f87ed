#include "prep/fatal_stop.h"

#include "output/early_end.h"
#include "prep/pieces.h"

namespace vorn::prep {

// A file that cannot be written completely turns the stop into an abort that
// reports it after the stop's own message.
void FatalStop::leave_temporary(std::string_view temporary, std::string& log_text) const {
    if (auto error = directory_.write(temporary_name_, temporary))
        throw EarlyEnd::write_failure(temporary_name_, error, std::move(log_text));
}

void FatalStop::leaving(StopMessage message, std::string_view temporary, std::optional<std::string_view> scratch,
                        std::string reason) const {
    if (in_pipeline_) throw StopInPipeline{};
    leave_temporary(temporary, message.log_text);
    if (!scratch) {
        directory_.remove(scratch_name_);
    } else if (auto error = directory_.write(scratch_name_, *scratch)) {
        throw EarlyEnd::write_failure(scratch_name_, error, std::move(message.log_text));
    }
    throw EarlyEnd::fatal_stop(std::move(message), std::move(reason));
}

std::optional<std::string> FatalStop::beyond_size_limit(std::size_t size, std::string_view step) const {
    // A size equal to the limit passes. The shift turns bytes into whole megabytes, so a limit of
    // 67108864 reads as 64.
    if (size <= size_limit_) return std::nullopt;
    return "Program larger than " + std::to_string(size_limit_ >> 20) + " MB after " + std::string(step);
}

void FatalStop::deleting_files(StopMessage message) const {
    if (in_pipeline_) throw StopInPipeline{};
    directory_.remove(temporary_name_);
    directory_.remove(scratch_name_);
    throw EarlyEnd::fatal_stop(std::move(message));
}

void FatalStop::create_scratch_file(std::string_view temporary) const {
    if (!directory_.write(scratch_name_, {})) return;
    if (in_pipeline_) throw StopInPipeline{};
    const std::string what = "Unable to create FILE " + scratch_name_;
    StopMessage message{"\n ERROR: " + what + "!\n\n", what, std::nullopt};
    leave_temporary(temporary, message.log_text);
    throw EarlyEnd::fatal_stop(std::move(message));
}

}  // namespace vorn::prep
