#include "framing.h"

#include <algorithm>
#include <optional>

namespace vorn::lsp {

namespace {

constexpr int end_of_input = std::char_traits<char>::eof();

constexpr std::string_view length_header = "content-length:";
// A failed match starts again at the byte that failed it: the name's first
// letter stands in it only once, so no match can begin inside a partial one.
static_assert(length_header.find(length_header[0], 1) == std::string_view::npos);

int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_blank(int c) { return c == ' ' || c == '\t'; }

// Reads up to and including the next "Content-Length:"; false at the end of the input.
bool skip_past_length_header(std::streambuf& in) {
    size_t matched = 0;
    for (int c; (c = in.sbumpc()) != end_of_input;) {
        c = ascii_lower(c);
        if (c == length_header[matched]) {
            if (++matched == length_header.size()) return true;
        } else {
            matched = c == length_header[0] ? 1 : 0;
        }
    }
    return false;
}

void skip_blanks(std::streambuf& in) {
    while (is_blank(in.sgetc())) in.sbumpc();
}

// The header's value, decimal digits between optional blanks, and its line end.
// Nothing when it is anything else or beyond the limit; the byte that made it
// so is left unread, so a header glued to it is found by the next search.
std::optional<size_t> read_length_value(std::streambuf& in) {
    skip_blanks(in);
    if (!is_digit(in.sgetc())) return std::nullopt;
    size_t length = 0;
    for (; is_digit(in.sgetc()); in.sbumpc()) {
        length = length * 10 + static_cast<size_t>(in.sgetc() - '0');
        if (length > max_content_length) return std::nullopt;
    }
    skip_blanks(in);
    if (in.sgetc() == '\r') in.sbumpc();
    if (in.sgetc() != '\n') return std::nullopt;
    in.sbumpc();
    return length;
}

// Reads the further header lines and the blank line that ends the header;
// false at the end of the input.
bool skip_to_body(std::streambuf& in) {
    bool blank_line = true;  // the length's own line has just ended
    for (int c; (c = in.sbumpc()) != end_of_input;) {
        if (c == '\n') {
            if (blank_line) return true;
            blank_line = true;
        } else if (c != '\r') {
            blank_line = false;
        }
    }
    return false;
}

}  // namespace

Frame read_frame(std::istream& stream) {
    std::streambuf& in = *stream.rdbuf();
    if (!skip_past_length_header(in)) return {};
    const std::optional<size_t> length = read_length_value(in);
    if (!length) return {FrameStatus::malformed, {}};
    if (!skip_to_body(in)) return {};

    // Read in pieces, so a Content-Length that promises more than ever comes
    // costs no more memory than what arrived.
    Frame frame{FrameStatus::message, {}};
    constexpr size_t piece = size_t{1} << 20;
    while (frame.body.size() < *length) {
        const size_t before = frame.body.size();
        const size_t wanted = std::min(piece, *length - before);
        frame.body.resize(before + wanted);
        if (static_cast<size_t>(in.sgetn(frame.body.data() + before, static_cast<std::streamsize>(wanted))) != wanted)
            return {};
    }
    return frame;
}

void write_frame(std::ostream& out, std::string_view body) {
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

}  // namespace vorn::lsp
