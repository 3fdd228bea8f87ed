#include "framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vorn::lsp {

namespace {

// Header lines longer than this are cut: no header the protocol knows is near it.
constexpr size_t max_header_line = 4096;

// One header line without its CR LF; false at the end of the input.
bool read_header_line(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (line.size() < max_header_line) line += static_cast<char>(c);
    }
    return any;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of a "Content-Length" header line; -1 for any other line or a bad value.
long long content_length(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !equals_ignoring_case(line.substr(0, colon), "Content-Length")) return -1;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    long long length = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc() || end != value.data() + value.size() || length < 0) return -1;
    return length;
}

}  // namespace

Frame read_frame(std::istream& in) {
    std::string line;
    long long length = -1;
    bool header_seen = false;
    for (;;) {
        if (!read_header_line(in, line)) return {};
        if (line.empty()) {
            if (!header_seen) continue;  // blank lines between messages
            break;
        }
        header_seen = true;
        if (const long long value = content_length(line); value >= 0) length = value;
    }
    if (length < 0 || static_cast<unsigned long long>(length) > max_content_length) return {FrameStatus::malformed, {}};

    // Read in pieces, so a Content-Length that promises more than ever comes
    // costs no more memory than what arrived.
    Frame frame{FrameStatus::message, {}};
    constexpr size_t piece = size_t{1} << 20;
    while (frame.body.size() < static_cast<size_t>(length)) {
        const size_t before = frame.body.size();
        const size_t wanted = std::min(piece, static_cast<size_t>(length) - before);
        frame.body.resize(before + wanted);
        in.read(frame.body.data() + before, static_cast<std::streamsize>(wanted));
        if (static_cast<size_t>(in.gcount()) != wanted) return {};
    }
    return frame;
}

void write_frame(std::ostream& out, std::string_view body) {
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

}  // namespace vorn::lsp
