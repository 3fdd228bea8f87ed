#include "prep/line_tracker.h"

#include <gtest/gtest.h>

#include <string>

#include "prep/pieces.h"

namespace vorn::prep {
namespace {

// A pass over a base of numbered lines, as the define pass writes one: most
// lines copied whole, every third with a name replaced in it, and now and then
// a line of three pieces with a replacement cut by a piece boundary.
struct Pass {
    LineMap map;
    std::string output;
};

Pass tracked_pass(bool follow) {
    Pass pass;
    constexpr int lines = 6000;
    std::string input;
    LineTracker files(&pass.map);
    for (int line = 1; line <= lines; ++line) {
        files.from(input.size(), {0, line});
        input += line % 97 == 0 ? std::string(600, 'x') + "\n" : "var1 = name + 2\n";
    }
    files.finish(input);

    LineTracker tracker(&pass.map);
    if (follow) tracker.follow(pass.output);
    PieceReader pieces(input);
    std::string_view piece;
    for (std::size_t index = 0; pieces.next(piece); ++index) {
        tracker.from_piece(pass.output.size(), index);
        if (index % 3 != 0 || piece.size() < 12) {
            pass.output += piece;
            continue;
        }
        // the name, bytes [7, 11), becomes a longer value; a full piece's end goes on in the next piece
        pass.output += piece.substr(0, 7);
        tracker.generated_for(pass.output.size(), index, 7, 11);
        pass.output += "1000000";
        tracker.from_piece(pass.output.size(), index, 11);
        pass.output += piece.substr(11);
    }
    tracker.finish(pass.output);
    return pass;
}

// A tracker that follows its output turns its marks into the map as it goes;
// every byte keeps the place it has when the marks wait for the end.
TEST(LineTracker, PlacesEveryByteAsItGoesAsAtTheEnd) {
    const Pass at_end = tracked_pass(false);
    const Pass as_it_goes = tracked_pass(true);
    ASSERT_EQ(as_it_goes.output, at_end.output);
    ASSERT_EQ(as_it_goes.map.piece_count(), at_end.map.piece_count());
    PieceReader pieces(at_end.output);
    std::string_view piece;
    for (int32_t n = 1; pieces.next(piece); ++n) {
        ASSERT_EQ(as_it_goes.map.piece_origin(n).line, at_end.map.piece_origin(n).line) << "piece " << n;
        for (int32_t byte = 0; byte < static_cast<int32_t>(piece.size()); ++byte) {
            const OriginalRange a = as_it_goes.map.piece_original(n, byte, byte + 3);
            const OriginalRange b = at_end.map.piece_original(n, byte, byte + 3);
            ASSERT_TRUE(a.file == b.file && a.line == b.line && a.begin == b.begin && a.end == b.end)
                << "piece " << n << " byte " << byte << ": " << a.line << ":" << a.begin << "-" << a.end << " against "
                << b.line << ":" << b.begin << "-" << b.end;
        }
    }
    // the lines of the file stand as runs, but where a long line goes on
    EXPECT_LT(at_end.map.layers.front().segments.size(), at_end.map.layers.front().piece_count / 10);
}

}  // namespace
}  // namespace vorn::prep
