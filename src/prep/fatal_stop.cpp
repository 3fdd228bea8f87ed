#include "prep/fatal_stop.h"

#include "output/early_end.h"
#include "prep/pieces.h"

namespace vorn::prep {

// A file that cannot be written completely turns the stop into an abort that
// reports it after the stop's own message.
void FatalStop::leaving(StopMessage message, std::string_view temporary, std::optional<std::string_view> scratch,
                        std::string reason) const {
    if (auto error = directory_.write(temporary_name_, temporary))
        throw EarlyEnd::write_failure(temporary_name_, error, std::move(message.log_text));
    if (!scratch) {
        directory_.remove(scratch_name_);
    } else if (auto error = directory_.write(scratch_name_, *scratch)) {
        throw EarlyEnd::write_failure(scratch_name_, error, std::move(message.log_text));
    }
    throw EarlyEnd::fatal_stop(std::move(message), std::move(reason));
}

std::optional<std::string> FatalStop::beyond_size_limit(std::size_t size, std::string_view step) const {
    if (size <= size_limit_) return std::nullopt;
    return "Program larger than " + std::to_string(size_limit_ >> 20) + " MB after " + std::string(step);
}

void FatalStop::deleting_files(StopMessage message) const {
    directory_.remove(temporary_name_);
    directory_.remove(scratch_name_);
    throw EarlyEnd::fatal_stop(std::move(message));
}

void FatalStop::refuse_overlong_lines(std::string_view text, std::string_view file_name, int32_t file_index,
                                      std::string_view temporary) const {
    const int32_t line = first_overlong_line(text);
    if (line == 0) return;
    const auto past_end = static_cast<int32_t>(piece_length);
    const std::string what =
        "Line longer than 255 characters: line " + std::to_string(line) + " of " + std::string(file_name);
    leaving({"\n ERROR: " + what + "\n\n", what, OriginalRange{file_index, line, past_end, past_end + 1}}, temporary);
}

}  // namespace vorn::prep
