// Where the pieces of a text pass's output come from, told cheaply: by the
// segment of a physical line each was made from. A segment is a physical line
// of a file from a column on, up to where an include file's text is put into
// the line; most lines are one segment from column 0. Segments are numbered as
// the pass that reads the files writes them, so the pieces of every later pass
// hold non-decreasing numbers, and the pieces made from one segment stand
// together. For the readers who ask for a few positions only: they make the
// columns of a segment again when they need them.
#pragma once

#include <cstdint>
#include <vector>

namespace vorn {

struct SegmentStart {
    int32_t file = 0;    // index into LineMap::files
    int32_t line = 0;    // from 1
    int32_t column = 0;  // the byte of the physical line it begins at

    bool operator==(const SegmentStart&) const = default;
};

// Every segment's start, numbered from 0; held as runs of the lines of a file.
class SourceSegments {
public:
    uint32_t add(SegmentStart start);
    SegmentStart operator[](uint32_t segment) const;
    uint32_t size() const { return count_; }

private:
    // Segment first + k starts line line + k of the file, at `column` for k = 0, else at 0.
    struct Run {
        uint32_t first;
        SegmentStart start;
    };
    std::vector<Run> runs_;
    uint32_t count_ = 0;
};

// The segment of each piece of a text, a byte a piece: the step from the
// segment of the piece before (a larger step escapes to a list of its own).
class PieceSegments {
public:
    void push(uint32_t segment);
    uint32_t size() const { return static_cast<uint32_t>(steps_.size()); }
    // The segment of piece `piece` (from 0); read fastest front to back.
    uint32_t at(uint32_t piece) const;
    // How many pieces in front of `piece` belong to its segment.
    uint32_t rank(uint32_t piece) const;

private:
    static constexpr uint8_t escaped = 255;
    static constexpr uint32_t pieces_per_checkpoint = 64;
    struct Checkpoint {
        uint32_t segment;      // of the checkpoint's piece
        uint32_t escapes_before;
    };
    std::vector<uint8_t> steps_;
    std::vector<uint32_t> escaped_steps_;
    std::vector<Checkpoint> checkpoints_;  // of every 64th piece, from the first
    uint32_t last_ = 0;
    uint32_t escapes_ = 0;
    // The piece read last, for reading front to back.
    mutable uint32_t cursor_piece_ = UINT32_MAX;
    mutable uint32_t cursor_segment_ = 0;
    mutable uint32_t cursor_escapes_ = 0;
};

}  // namespace vorn
