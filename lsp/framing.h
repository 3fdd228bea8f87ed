// The base protocol's framing: header lines ("Content-Length: N"), a blank
// line, then N bytes of JSON.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn::lsp {

enum class FrameStatus {
    message,       // body holds the content
    malformed,     // a header block without a usable Content-Length: skipped
    end_of_input,  // the input ended, possibly inside a message
};

struct Frame {
    FrameStatus status = FrameStatus::end_of_input;
    std::string body;
};

// Largest content accepted; a larger Content-Length is malformed (its bytes are
// then read as the next header block, which gets skipped in turn).
inline constexpr size_t max_content_length = size_t{256} << 20;

Frame read_frame(std::istream& in);

void write_frame(std::ostream& out, std::string_view body);

}  // namespace vorn::lsp
