#include <gtest/gtest.h>

#include <vector>

#include "output/source_segments.h"

namespace vorn {
namespace {

// Steps of every size (a byte, escaped, none) across several checkpoints, read
// in any order, and the rank of a piece among the pieces of its segment.
TEST(PieceSegments, GivesEachPieceItsSegmentAndRank) {
    std::vector<uint32_t> segments;
    for (uint32_t piece = 0, segment = 300; piece < 500; ++piece) {
        segments.push_back(segment);
        segment += piece % 7 == 0 ? 0 : piece % 50 == 1 ? 70000 : piece % 3;
    }
    PieceSegments pieces;
    for (uint32_t segment : segments) pieces.push(segment);
    ASSERT_EQ(pieces.size(), segments.size());
    for (uint32_t piece : {499u, 0u, 64u, 63u, 130u, 129u, 7u, 300u, 1u, 498u})
        EXPECT_EQ(pieces.at(piece), segments[piece]) << piece;
    for (uint32_t piece = 0; piece < segments.size(); ++piece) {
        EXPECT_EQ(pieces.at(piece), segments[piece]) << piece;
        uint32_t rank = 0;
        while (rank < piece && segments[piece - rank - 1] == segments[piece]) ++rank;
        EXPECT_EQ(pieces.rank(piece), rank) << piece;
    }
}

TEST(SourceSegments, KeepsEveryStartThroughItsRuns) {
    const std::vector<SegmentStart> starts{{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 1, 0}, {1, 2, 0},
                                           {0, 3, 12}, {0, 4, 0}, {0, 4, 30}, {2, 9, 0}};
    SourceSegments segments;
    for (uint32_t n = 0; n < starts.size(); ++n) EXPECT_EQ(segments.add(starts[n]), n);
    for (uint32_t n = 0; n < starts.size(); ++n) EXPECT_EQ(segments[n], starts[n]) << n;
}

}  // namespace
}  // namespace vorn
