// How a text pass keeps the line map: while it writes its output, it marks
// where the text of its input continues there (copied from a column of an input
// piece, or generated for a range of one); the marks become the pass's layer of
// the map, a run of pieces where they copy input pieces (or a file's lines)
// whole, the original columns of its bytes for every other piece. A tracker
// that follows the output turns its marks into the layer as the output grows,
// so that they never pile up. A pass given no map tracks nothing. A column may lie beyond its piece when a
// pass read the joined pieces of a long line as one: column n of piece p is
// column n % 255 of piece p + n / 255, as every piece but a line's last is full.
// A map of segments only keeps the layer of the pass that reads the files and,
// of every pass, the segment each piece of its output was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/line_map.h"

namespace vorn::prep {

class LineTracker {
public:
    // `map` describes the pieces of the pass's input; null to track nothing.
    explicit LineTracker(LineMap* map)
        : map_(map), target_(map), segments_only_(map && map->segments_only),
          keeps_layer_(!segments_only_ || map->layers.empty()) {
        if (map_) marks_.reserve(marks_kept + 1);
    }
    // Tracks a text made from the pieces `input` describes into a map of its
    // own, `target`, whose pieces all keep their spans.
    LineTracker(const LineMap& input, LineMap& target)
        : map_(&input), target_(&target), segments_only_(false), keeps_layer_(true) {}

    bool tracking() const { return map_ != nullptr; }

    // The output the pass writes, whose text in front of each new mark stays as it is.
    void follow(const std::string& output) { output_ = &output; }

    // From `output_offset` on, the output copies input piece `input_piece` (from 0)
    // from byte `column` of it on.
    void from_piece(std::size_t output_offset, std::size_t input_piece, int32_t column = 0) {
        if (!map_) return;
        const int32_t piece = in_piece(input_piece, column);
        add({output_offset, piece, 0, column, 0, true, false});
    }

    // From `output_offset` on, the output is text generated for bytes
    // [begin, end) of input piece `input_piece`.
    void generated_for(std::size_t output_offset, std::size_t input_piece, int32_t begin, int32_t end) {
        if (!map_) return;
        const int32_t before = begin;
        const int32_t piece = in_piece(input_piece, begin);
        add({output_offset, piece, 0, begin, end - (before - begin), false, false});
    }

    // The output from `output_offset` on holds one byte for each of `origins`:
    // a byte with an origin (>= 0) copies that byte of input piece
    // `input_piece`, one with -1 was generated for its bytes [begin, end).
    void from_bytes(std::size_t output_offset, std::size_t input_piece, const std::vector<int32_t>& origins,
                    int32_t begin, int32_t end);

    // From `output_offset` on, the output copies the original text of `origin`
    // from byte `column` of its line on: for the pass that reads the files.
    // A line met again after another file's text starts a segment of its own.
    void from(std::size_t output_offset, LineOrigin origin, int32_t column = 0) {
        if (!map_) return;
        if (segments_only_ && (origin.file != segment_origin_.file || origin.line != segment_origin_.line)) {
            segment_ = target_->segment_starts.add({origin.file, origin.line, column});
            segment_origin_ = origin;
        }
        add({output_offset, origin.file, origin.line, column, 0, true, true, segment_});
    }

    // The original range of bytes [begin, end) of input piece `input_piece`.
    OriginalRange original(std::size_t input_piece, int32_t begin, int32_t end) const {
        if (!map_) return {};
        const int32_t before = begin;
        const int32_t piece = in_piece(input_piece, begin);
        return map_->piece_original(piece + 1, begin, end - (before - begin), &input_cursor_);
    }

    // Adds the layer of `output`, the whole output, to the map (the only layer of a target map).
    void finish(std::string_view output);

private:
    // The piece that holds `column` of the joined pieces from `first_piece` on; `column` becomes its column there.
    static int32_t in_piece(std::size_t first_piece, int32_t& column);

    struct Mark {
        std::size_t output_offset;
        int32_t file_or_piece;  // an original file (`direct`) or an input piece
        int32_t line;           // `direct` only
        int32_t column;
        int32_t column_end;     // generated only
        bool copied;
        bool direct;
        uint32_t segment = 0;   // `direct` only, in a map of segments only
    };

    // How many marks wait before those behind the output's complete pieces go into the layer.
    static constexpr std::size_t marks_kept = 4096;

    void add(const Mark& mark) {
        if (output_ && marks_.size() >= marks_kept) place_pieces(std::string_view(*output_).substr(0, mark.output_offset), false);
        marks_.push_back(mark);
    }

    // Puts the pieces of `output` from placed_ on into the layer: all of them
    // at the end, else those that text still to come cannot lengthen.
    void place_pieces(std::string_view output, bool at_end);
    // Puts one piece, [start, end) of the output; the marks before `next_mark` are taken.
    void place_piece(std::size_t start, std::size_t end, std::size_t& next_mark);
    // The input's piece count, and its top layer.
    uint32_t input_pieces() const { return static_cast<uint32_t>(map_->piece_count()); }
    std::size_t input_layer() const { return map_->layers.size() - 1; }

    // Appends the spans of output bytes [begin, end) of a piece starting at
    // `piece_start`, which `mark` describes.
    void add_spans(const Mark& mark, std::size_t piece_start, std::size_t begin, std::size_t end,
                   std::vector<ColumnSpan>& spans);
    // Appends the spans of bytes [from, to) of input piece `piece`, placed from byte `at` of the output piece on.
    void add_copied_spans(std::size_t piece, int32_t from, int32_t to, int32_t at,
                          std::vector<ColumnSpan>& spans) const;

    // Whether the output piece [start, end) copies the whole input piece or file
    // line that `mark`, in force at its start, names, and nothing else.
    bool copies_whole(const Mark* mark, std::size_t start, std::size_t next_mark, std::size_t end) const;
    // Adds an output piece to the layer's last segment, or a new one.
    void add_to_segments(int32_t source, uint32_t start);

    // The original range of the last generated text that add_spans placed.
    struct GeneratedRange {
        int32_t piece = -1;
        int32_t begin = 0;
        int32_t end = 0;
        OriginalRange range;
    };

    // The segment of the output piece that starts where `mark` is in force.
    uint32_t segment_of(const Mark* mark) const;

    const LineMap* map_;  // of the input
    LineMap* target_;
    bool segments_only_;
    bool keeps_layer_;           // the pass that reads the files keeps its layer in a map of segments only too
    PieceSegments segments_;     // of the output's placed pieces, in a map of segments only
    LineOrigin segment_origin_{-1, 0};  // the line the last segment started
    uint32_t segment_ = 0;
    const std::string* output_ = nullptr;
    std::vector<Mark> marks_;  // output offsets, ascending; the first is in force where the layer ends
    GeneratedRange generated_;
    mutable LineMap::SegmentCursor input_cursor_;  // the pass reads its input's pieces in order
    PieceLayer layer_;          // the output's, as far as its pieces are placed
    std::size_t placed_ = 0;    // the output offset up to which they are
};

}  // namespace vorn::prep
