// Reading framed messages: the frames a byte stream holds, and how reading
// finds the next frame after a damaged one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lsp/framing.h"

namespace vorn::lsp {
namespace {

// Every frame of the input, a malformed one as "!", until the input ends.
std::vector<std::string> frames_of(const std::string& bytes) {
    // The stream is local and lives across the whole loop, so each read_frame starts where the one
    // before it stopped. Nothing here moves the stream on after a malformed frame.
    std::istringstream in(bytes);
    std::vector<std::string> frames;
    // Only end_of_input ends the loop. A malformed frame adds "!" and reading goes on, so one
    // result shows both that damage was reported and what was found behind it.
    for (Frame frame = read_frame(in); frame.status != FrameStatus::end_of_input; frame = read_frame(in))
        frames.push_back(frame.status == FrameStatus::malformed ? "!" : frame.body);
    return frames;
}

TEST(Framing, FindsEachFrameAfterAnyDamage) {
    // It begins with its header name and no line break, so appending it glues it to whatever the
    // case leaves in front.
    const std::string good = "Content-Length: 2\r\n\r\nok";
    // The smallest length that is refused. The limit itself is accepted: that case expects no "!",
    // just an input that ends before the long body is complete.
    const std::string above_limit = std::to_string(max_content_length + 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> frames;
    };
    // A missing length gives no "!", while a length that cannot be used gives one. In the short
    // body case, length 1 takes "x" from "xyz", and "yz" is passed over to reach the next header.
    const Case cases[] = {
        {"frames back to back", good + good, {"ok", "ok"}},
        {"further headers, LF line ends", "Content-Length: 3\nContent-Type: x\n\nabc" + good, {"abc", "ok"}},
        {"any case, blanks around the value", "content-LENGTH:\t 2 \r\n\r\nhi", {"hi"}},
        {"the length at the limit", "Content-Length: " + std::to_string(max_content_length) + "\r\n\r\nab", {}},
        {"no length: its header and body are passed over", "Content-Type: x\r\n\r\n{\"id\":1}" + good, {"ok"}},
        {"a length that is not a number", "Content-Length: twelve\r\n\r\n{}" + good, {"!", "ok"}},
        {"a negative length", "Content-Length: -5\r\n\r\nhello" + good, {"!", "ok"}},
        {"a length beyond the limit", "Content-Length: " + above_limit + "\r\n\r\n" + good, {"!", "ok"}},
        {"a length beyond any number", "Content-Length: 99999999999999999999999\r\n\r\n" + good, {"!", "ok"}},
        {"an empty length", "Content-Length:\r\n\r\n" + good, {"!", "ok"}},
        {"the next header glued to the bad body", "Content-Length: -1\r\n\r\n{\"a\":1}" + good + good, {"!", "ok", "ok"}},
        {"the next header glued to the bad value", "Content-Length: 7x" + good, {"!", "ok"}},
        {"a frame glued to the end of a short body", "Content-Length: 1\r\n\r\nxyz" + good, {"x", "ok"}},
        {"the input ends in the header", "Content-Length: 20\r\n", {}},
        {"the input ends in the body", "Content-Length: 20\r\n\r\nabc", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(frames_of(test.bytes), test.frames) << test.name;
}

}  // namespace
}  // namespace vorn::lsp
