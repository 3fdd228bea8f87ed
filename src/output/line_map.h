// Where each line of the prepared program came from. The text passes rewrite the
// program (include files, #define, library macros, flattening); the map follows
// every line the scanner will read back to a file of the program and a line in
// it, and every byte of such a line back to a column of the user's own text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/source_segments.h"

namespace vorn {

struct LineOrigin {
    int32_t file = 0;  // index into LineMap::files
    int32_t line = 0;  // from 1; 0 when unknown
};

// A run of a prepared line's bytes and the original text it stands for: either
// copied from there byte for byte (lower-cased at most), or generated for a
// range of it (a #define's value for the name, a macro body for the call, a
// temporary of the flattening for the statement).
// Kept for most pieces that a pass changes, so kept small: a piece holds at
// most 255 bytes, and a program at most 10002 files.
struct ColumnSpan {
    int32_t line = 0;        // from 1
    int32_t column = 0;      // byte column from 0: where a copied span's first byte stands, or a generated span's range begins
    int32_t column_end = 0;  // a generated span: one past its range
    int16_t file = 0;
    uint8_t begin = 0;       // first byte in the piece; the span runs to the next one's begin
    bool copied = true;

    static ColumnSpan at(int32_t begin, int32_t file, int32_t line, int32_t column, int32_t column_end, bool copied) {
        return {line, column, column_end, static_cast<int16_t>(file), static_cast<uint8_t>(begin), copied};
    }
};

// How the pieces one text pass wrote stand to the pieces it read. Most pieces
// copy a piece of its input whole, or (the pass that reads the files) a line of
// a file from its first byte: runs of those are kept as runs, and only the
// other pieces keep spans, which already name the original text.
struct PieceSegment {
    static constexpr int32_t copied_pieces = -1;  // piece first_piece + k copies input piece start + k
    static constexpr int32_t with_spans = -2;     // piece first_piece + k has the spans of its entry start + k
    uint32_t first_piece;  // from 0
    uint32_t count;
    int32_t source;        // copied_pieces, with_spans, or a file whose lines start + k the pieces copy
    uint32_t start;
};

struct PieceLayer {
    std::vector<PieceSegment> segments;  // every piece's, in order
    std::vector<uint32_t> first_span;    // per piece with spans: its first span; one more entry ends the last
    std::vector<ColumnSpan> spans;
    uint32_t piece_count = 0;
};

// A byte range of one original line; file -1 when there is none.
struct OriginalRange {
    int32_t file = -1;
    int32_t line = 0;
    int32_t begin = 0;
    int32_t end = 0;
};

// A statement the flattening pass rewrote into lines of its own. Tracking every
// byte of those lines would cost several spans each; the map keeps the
// statement's text instead and flattens it again when one of its positions is asked for.
struct FlattenedStatement {
    uint32_t first_line;  // its first line in the prepared program, from 1
    uint32_t line_count;  // the lines it became
    uint32_t piece;       // its first piece in the text before flattening, from 0
    uint32_t piece_count;
    uint32_t text_begin;  // its text in LineMap::flattened_text
    uint32_t text_size;
};

struct LineMap;
// The map of the lines one flattened statement became, against the pieces before flattening.
using FlattenAgain = LineMap (*)(const LineMap& before_flattening, std::string_view statement, uint32_t piece);

struct LineMap {
    std::vector<std::string> files;  // [0] the program file, then each include file once, the macro library
    // One layer for each pass before flattening, the one that read the files
    // first; the last describes the pieces of the text before flattening (the
    // prepared program itself when nothing was flattened).
    std::vector<PieceLayer> layers;
    // What flattening changed, in order; every other piece stands as one line of the prepared program.
    std::vector<FlattenedStatement> flattened;
    std::string flattened_text;
    FlattenAgain flatten_again = nullptr;

    // For readers who ask for the columns of a few lines only: the passes after
    // the first keep no layer and the flattening nothing of its own, only the
    // segment of each piece of their text (at the end, of each line of the
    // prepared program); the columns of a segment are made again when asked
    // for (prep/line_rebuild.h).
    bool segments_only = false;
    SourceSegments segment_starts;
    PieceSegments piece_segments;
    // The segments before it stand in the define section, which the define pass copies.
    uint32_t first_substituted_segment = UINT32_MAX;

    // How many pieces the text before flattening has, and how many lines the prepared program.
    size_t piece_count() const {
        if (segments_only) return piece_segments.size();
        return layers.empty() ? 0 : layers.back().piece_count;
    }
    size_t line_count() const { return static_cast<size_t>(static_cast<std::ptrdiff_t>(piece_count()) + added_lines_); }

    // The origin of line n (from 1) of the prepared program; unknown outside the map.
    LineOrigin origin(int32_t line_number) const;

    // The original range of bytes [begin, end) of line n (from 1) of the prepared
    // program: the columns of copied bytes, the whole range a generated byte
    // stands for. A range that would leave its first byte's original line ends there.
    // Not known to a map of segments only.
    OriginalRange original(int32_t line_number, int32_t begin, int32_t end) const;

    // Where the last look-ups found their pieces, a segment per layer: a reader
    // that asks for pieces in ascending order (a pass reading its input) finds
    // each from there, without a search of the whole layer.
    struct SegmentCursor {
        std::vector<uint32_t> segment;  // by layer
    };

    // The same for piece n (from 1) of the text before flattening.
    LineOrigin piece_origin(int32_t piece_number) const;
    OriginalRange piece_original(int32_t piece_number, int32_t begin, int32_t end, SegmentCursor* cursor = nullptr) const;

    // The spans of piece `piece` (from 0) of layer `layer`; one that a run
    // implies is made in `implied`. None for a piece the layer does not have.
    std::span<const ColumnSpan> piece_spans(size_t layer, uint32_t piece, ColumnSpan& implied,
                                            SegmentCursor* cursor = nullptr) const;

    // Per file, the last line that a piece of the text before flattening comes from (0: none).
    std::vector<int32_t> last_lines() const;

    // Records a flattened statement; they come in order.
    void add_flattened(FlattenedStatement statement, std::string_view text);

private:
    // Where line n of the prepared program comes from: a piece before
    // flattening (from 1), or a line of a flattened statement.
    struct Place {
        const FlattenedStatement* statement = nullptr;
        int32_t number = 0;  // the piece, or the line among the statement's lines (both from 1)
    };
    Place place_of(int32_t line_number) const;
    LineMap statement_map(const FlattenedStatement& statement) const;
    void note_last_lines(size_t layer, uint32_t first, uint32_t count, std::vector<int32_t>& last) const;

    std::ptrdiff_t added_lines_ = 0;  // by flattening, fewer when it joined the pieces of a long line
};

}  // namespace vorn
