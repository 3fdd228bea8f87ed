// The base protocol's framing: header lines ("Content-Length: N"), a blank
// line, then N bytes of JSON.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn::lsp {

enum class FrameStatus {
    message,       // body holds the content
    malformed,     // a Content-Length that is not a length up to the limit: nothing read beyond its fault
    end_of_input,  // the input ended, possibly inside a message
};

struct Frame {
    FrameStatus status = FrameStatus::end_of_input;
    std::string body;
};

// Largest content accepted; a larger Content-Length is malformed.
inline constexpr size_t max_content_length = size_t{256} << 20;

// The next frame. A frame starts at the next "Content-Length:" (in any case)
// wherever it stands: bytes before it (a header block without it, the rest of
// a frame whose length was malformed, glued to the header or not) are passed
// over, so after any damage the input is answered again from the next frame on.
// A length up to the limit is taken as given: its body is read whole, whatever
// it holds.
Frame read_frame(std::istream& in);

void write_frame(std::ostream& out, std::string_view body);

}  // namespace vorn::lsp
