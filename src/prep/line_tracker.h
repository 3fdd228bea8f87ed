// How a text pass keeps the line map: while it writes its output, it marks
// where the text of its input continues there (copied from a column of an input
// piece, or generated for a range of one); at its end the marks become, for
// every piece of the output, its origin and the original columns of its bytes.
// A pass given no map tracks nothing. A column may lie beyond its piece when a
// pass read the joined pieces of a long line as one: column n of piece p is
// column n % 255 of piece p + n / 255, as every piece but a line's last is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "output/line_map.h"

namespace vorn::prep {

class LineTracker {
public:
    // `map` describes the pieces of the pass's input; null to track nothing.
    explicit LineTracker(LineMap* map) : map_(map), target_(map) {
        // a mark for each piece read, and about as many again where text is replaced
        if (map_) marks_.reserve(2 * map_->lines.size());
    }
    // Tracks a text made from the pieces `input` describes into a map of its own, `target`.
    LineTracker(const LineMap& input, LineMap& target) : map_(&input), target_(&target) {}

    bool tracking() const { return map_ != nullptr; }

    // From `output_offset` on, the output copies input piece `input_piece` (from 0)
    // from byte `column` of it on.
    void from_piece(std::size_t output_offset, std::size_t input_piece, int32_t column = 0) {
        if (!map_) return;
        const int32_t piece = in_piece(input_piece, column);
        marks_.push_back({output_offset, piece, 0, column, 0, true, false});
    }

    // From `output_offset` on, the output is text generated for bytes
    // [begin, end) of input piece `input_piece`.
    void generated_for(std::size_t output_offset, std::size_t input_piece, int32_t begin, int32_t end) {
        if (!map_) return;
        const int32_t before = begin;
        const int32_t piece = in_piece(input_piece, begin);
        marks_.push_back({output_offset, piece, 0, begin, end - (before - begin), false, false});
    }

    // The output from `output_offset` on holds one byte for each of `origins`:
    // a byte with an origin (>= 0) copies that byte of input piece
    // `input_piece`, one with -1 was generated for its bytes [begin, end).
    void from_bytes(std::size_t output_offset, std::size_t input_piece, const std::vector<int32_t>& origins,
                    int32_t begin, int32_t end);

    // From `output_offset` on, the output copies the original text of `origin`
    // from byte `column` of its line on: for the pass that reads the files.
    void from(std::size_t output_offset, LineOrigin origin, int32_t column = 0) {
        if (map_) marks_.push_back({output_offset, origin.file, origin.line, column, 0, true, true});
    }

    // The original range of bytes [begin, end) of input piece `input_piece`.
    OriginalRange original(std::size_t input_piece, int32_t begin, int32_t end) const {
        if (!map_) return {};
        const int32_t before = begin;
        const int32_t piece = in_piece(input_piece, begin);
        return map_->piece_original(piece + 1, begin, end - (before - begin));
    }

    // Replaces the target map's lines and spans by those of `output`, piece by piece.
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
    };

    // Appends the spans of output bytes [begin, end) of a piece starting at
    // `piece_start`, which `mark` describes.
    void add_spans(const Mark& mark, std::size_t piece_start, std::size_t begin, std::size_t end,
                   std::vector<ColumnSpan>& spans);
    // Appends the spans of bytes [from, to) of input piece `piece`, placed from byte `at` of the output piece on.
    void add_copied_spans(std::size_t piece, int32_t from, int32_t to, int32_t at,
                          std::vector<ColumnSpan>& spans) const;

    // Whether `mark`, in force at output offset `start`, copies an input piece
    // from its first byte up to `end`, where the next mark comes at the earliest.
    bool copies_whole_input_piece(const Mark* mark, std::size_t start, std::size_t next_mark, std::size_t end) const;

    // The original range of the last generated text that add_spans placed.
    struct GeneratedRange {
        int32_t piece = -1;
        int32_t begin = 0;
        int32_t end = 0;
        OriginalRange range;
    };

    const LineMap* map_;  // of the input
    LineMap* target_;
    std::vector<Mark> marks_;  // output offsets, ascending
    GeneratedRange generated_;
};

}  // namespace vorn::prep
