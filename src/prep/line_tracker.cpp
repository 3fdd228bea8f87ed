/*
 * Turns the marks set while a pass writes its text into a line map of that text. Marks refer
 * either to a file and line directly or to a piece of the pass's input, which is looked up in the
 * map as it stood before the pass. The finishing step cuts the complete output into pieces and
 * walks them alongside the marks, so marks must come in rising output offset. Without a map it
 * does nothing.
 */
#include "prep/line_tracker.h"

#include <algorithm>

#include "prep/pieces.h"

namespace vorn::prep {

// Adds the spans for output bytes begin to end, which lie in one piece and under one mark; span
// positions count from piece_start.
void LineTracker::add_spans(const Mark& mark, std::size_t piece_start, std::size_t begin, std::size_t end,
                            std::vector<ColumnSpan>& spans) {
    const auto at = static_cast<int32_t>(begin - piece_start);
    const auto moved = static_cast<int32_t>(begin - mark.output_offset);  // bytes of the mark already behind
    if (mark.direct) {
        // A copied mark at column 8 with 5 bytes already behind gives column 13; a mark that is
        // not copied keeps 8, as it stands for its whole range.
        spans.push_back({at, mark.file_or_piece, mark.line, mark.column + (mark.copied ? moved : 0),
                         mark.column_end, mark.copied});
        return;
    }
    const auto piece = static_cast<std::size_t>(mark.file_or_piece);
    // A piece the input map does not hold, as with an empty map, gets no span.
    if (piece + 1 >= map_->first_span.size()) return;
    if (!mark.copied) {
        // Text generated for one range comes in several runs (a flattened line's statements).
        if (mark.file_or_piece != generated_.piece || mark.column != generated_.begin || mark.column_end != generated_.end)
            generated_ = {mark.file_or_piece, mark.column, mark.column_end,
                          map_->original(mark.file_or_piece + 1, mark.column, mark.column_end)};
        const OriginalRange& range = generated_.range;
        if (range.file >= 0) spans.push_back({at, range.file, range.line, range.begin, range.end, false});
        return;
    }
    // Copied bytes take the input piece's own spans, moved to where they now stand.
    const int32_t from = mark.column + moved;
    const int32_t to = from + static_cast<int32_t>(end - begin);
    const std::size_t first = map_->first_span[piece];
    const std::size_t last = map_->first_span[piece + 1];
    for (std::size_t i = first; i < last; ++i) {
        const ColumnSpan& input = map_->spans[i];
        // A span reaches to the start of the next one; the piece's last span has no successor and
        // covers the rest.
        const int32_t input_end = i + 1 < last ? map_->spans[i + 1].begin : to;
        if (input_end <= from && i + 1 < last) continue;
        if (input.begin >= to) break;
        // With from 10 and at 3, an input span beginning at 6 with column 6 is clipped to 10 and
        // becomes begin 3, column 10; one beginning at 14 lands at 7.
        const int32_t start = std::max(from, input.begin);
        ColumnSpan span = input;
        span.begin = at + (start - from);
        if (input.copied) span.column += start - input.begin;
        spans.push_back(span);
    }
}

// Sets one mark for each run of consecutive columns or of made-up bytes: origins 4, 5, -1, -1, 9
// give marks at offsets 0, 2 and 4.
void LineTracker::from_bytes(std::size_t output_offset, std::size_t input_piece, const std::vector<int32_t>& origins,
                             int32_t begin, int32_t end) {
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const bool starts_run = i == 0 || (origins[i] < 0) != (origins[i - 1] < 0) ||
                                (origins[i] >= 0 && origins[i] != origins[i - 1] + 1);
        if (!starts_run) continue;
        if (origins[i] >= 0)
            from_piece(output_offset + i, input_piece, origins[i]);
        else
            generated_for(output_offset + i, input_piece, begin, end);
    }
}

bool LineTracker::copies_whole_input_piece(const Mark* mark, std::size_t start, std::size_t next_mark,
                                           std::size_t end) const {
    return mark && mark->copied && !mark->direct && mark->output_offset == start && mark->column == 0 &&
           (next_mark == marks_.size() || marks_[next_mark].output_offset >= end) &&
           static_cast<std::size_t>(mark->file_or_piece) + 1 < map_->first_span.size();
}

void LineTracker::finish(std::string_view output) {
    if (!map_) return;
    std::vector<LineOrigin> lines;
    std::vector<ColumnSpan> spans;
    std::vector<uint32_t> first_span;
    lines.reserve(marks_.size());
    first_span.reserve(marks_.size() + 1);
    // The output keeps the spans of what it copies and adds about one for each mark.
    spans.reserve(map_->spans.size() + marks_.size() + marks_.size() / 2);
    std::size_t next_mark = 0;
    const Mark* mark = nullptr;  // the mark in force
    PieceReader pieces(output);
    std::string_view piece;
    for (std::size_t start = 0; pieces.next(piece); start = pieces.position()) {
        const std::size_t end = pieces.position();
        first_span.push_back(static_cast<uint32_t>(spans.size()));
        std::size_t at = start;
        // A mark whose text is empty is overtaken by the next one at the same offset.
        while (next_mark < marks_.size() && marks_[next_mark].output_offset <= start) mark = &marks_[next_mark++];
        if (copies_whole_input_piece(mark, start, next_mark, end)) {
            // Most pieces of a pass stand as they stood: they keep their spans.
            const auto piece_index = static_cast<std::size_t>(mark->file_or_piece);
            const auto length = static_cast<int32_t>(end - start);
            const ColumnSpan* input = map_->spans.data() + map_->first_span[piece_index];
            // The output piece may be shorter than the input piece, so spans beginning past its
            // end are dropped.
            const ColumnSpan* input_end = map_->spans.data() + map_->first_span[piece_index + 1];
            while (input != input_end && input->begin < length) spans.push_back(*input++);
            at = end;
        }
        while (at < end) {
            std::size_t until = end;
            if (next_mark < marks_.size() && marks_[next_mark].output_offset < end)
                until = marks_[next_mark].output_offset;
            // Text before the first mark has no mark in force and gets no span.
            if (mark && until > at) add_spans(*mark, start, at, until, spans);
            at = until;
            while (next_mark < marks_.size() && marks_[next_mark].output_offset <= at) mark = &marks_[next_mark++];
        }
        const std::size_t first = first_span.back();
        // A piece without spans still gets an entry, which keeps lines in step with the pieces.
        lines.push_back(first < spans.size() ? LineOrigin{spans[first].file, spans[first].line} : LineOrigin{});
    }
    // The closing entry lets the last piece find its end at index piece + 1.
    first_span.push_back(static_cast<uint32_t>(spans.size()));
    // The map is replaced only here because the loop reads the input's spans from it.
    map_->lines = std::move(lines);
    map_->spans = std::move(spans);
    map_->first_span = std::move(first_span);
    marks_.clear();
    // The remembered range came from the replaced map and would be stale for a later pass.
    generated_ = {};
}

}  // namespace vorn::prep
