#include "output/line_map.h"

#include <algorithm>

namespace vorn {

LineMap::Place LineMap::place_of(int32_t line_number) const {
    // The last statement that starts at or before the line.
    auto after = std::upper_bound(flattened.begin(), flattened.end(), line_number,
                                  [](int32_t n, const FlattenedStatement& s) { return n < static_cast<int64_t>(s.first_line); });
    if (after == flattened.begin()) return {nullptr, line_number};
    const FlattenedStatement& statement = *(after - 1);
    const int64_t into = int64_t{line_number} - statement.first_line;
    if (into < statement.line_count) return {&statement, static_cast<int32_t>(into + 1)};
    // the pieces behind it stand one for one
    return {nullptr, static_cast<int32_t>(statement.piece + statement.piece_count + 1 + (into - statement.line_count))};
}

LineMap LineMap::statement_map(const FlattenedStatement& statement) const {
    if (!flatten_again) return {};
    return flatten_again(*this, std::string_view(flattened_text).substr(statement.text_begin, statement.text_size),
                         statement.piece);
}

void LineMap::add_flattened(FlattenedStatement statement, std::string_view text) {
    statement.text_begin = static_cast<uint32_t>(flattened_text.size());
    statement.text_size = static_cast<uint32_t>(text.size());
    flattened_text += text;
    added_lines_ += static_cast<std::ptrdiff_t>(statement.line_count) - static_cast<std::ptrdiff_t>(statement.piece_count);
    flattened.push_back(statement);
}

LineOrigin LineMap::origin(int32_t line_number) const {
    if (segments_only) {
        if (line_number < 1 || static_cast<size_t>(line_number) > line_count()) return {};
        const SegmentStart start = segment_starts[piece_segments.at(static_cast<uint32_t>(line_number) - 1)];
        return {start.file, start.line};
    }
    const Place place = place_of(line_number);
    if (!place.statement) return piece_origin(place.number);
    return statement_map(*place.statement).piece_origin(place.number);
}

OriginalRange LineMap::original(int32_t line_number, int32_t begin, int32_t end) const {
    if (segments_only) return {};
    const Place place = place_of(line_number);
    if (!place.statement) return piece_original(place.number, begin, end);
    return statement_map(*place.statement).piece_original(place.number, begin, end);
}

namespace {

bool holds(const PieceSegment& segment, uint32_t piece) {
    return piece >= segment.first_piece && piece - segment.first_piece < segment.count;
}

// The segment that holds a piece, or null; looked for from `*hint` (the segment
// that held the piece asked for before, or the one after it) first, which then
// names the segment found.
const PieceSegment* segment_of(const PieceLayer& layer, uint32_t piece, uint32_t* hint) {
    const std::vector<PieceSegment>& segments = layer.segments;
    if (hint) {
        for (uint32_t at = *hint; at < segments.size() && at <= *hint + 1; ++at)
            if (holds(segments[at], piece)) return &segments[*hint = at];
    }
    auto after = std::upper_bound(segments.begin(), segments.end(), piece,
                                  [](uint32_t p, const PieceSegment& s) { return p < s.first_piece; });
    if (after == segments.begin()) return nullptr;
    const PieceSegment& segment = *(after - 1);
    if (!holds(segment, piece)) return nullptr;
    if (hint) *hint = static_cast<uint32_t>(after - 1 - segments.begin());
    return &segment;
}

}  // namespace

std::span<const ColumnSpan> LineMap::piece_spans(size_t layer, uint32_t piece, ColumnSpan& implied,
                                                 SegmentCursor* cursor) const {
    if (cursor && cursor->segment.size() < layers.size()) cursor->segment.resize(layers.size());
    while (layer < layers.size()) {
        const PieceLayer& pieces = layers[layer];
        const PieceSegment* segment = segment_of(pieces, piece, cursor ? &cursor->segment[layer] : nullptr);
        if (!segment) return {};
        const uint32_t into = segment->start + (piece - segment->first_piece);
        if (segment->source == PieceSegment::with_spans)
            return std::span(pieces.spans).subspan(pieces.first_span[into], pieces.first_span[into + 1] - pieces.first_span[into]);
        if (segment->source >= 0) {
            implied = ColumnSpan::at(0, segment->source, static_cast<int32_t>(into), 0, 0, true);
            return {&implied, 1};
        }
        if (layer == 0) return {};
        piece = into;  // copied whole from the layer below
        --layer;
    }
    return {};
}

LineOrigin LineMap::piece_origin(int32_t piece_number) const {
    if (piece_number < 1 || layers.empty()) return {};
    ColumnSpan implied;
    const auto spans = piece_spans(layers.size() - 1, static_cast<uint32_t>(piece_number) - 1, implied);
    return spans.empty() ? LineOrigin{} : LineOrigin{spans.front().file, spans.front().line};
}

std::vector<int32_t> LineMap::last_lines() const {
    std::vector<int32_t> last(files.size());
    if (!layers.empty()) note_last_lines(layers.size() - 1, 0, layers.back().piece_count, last);
    return last;
}

// Raises `last` to the lines of pieces [first, first + count) of a layer, a run at a time.
void LineMap::note_last_lines(size_t layer, uint32_t first, uint32_t count, std::vector<int32_t>& last) const {
    const PieceLayer& pieces = layers[layer];
    auto note = [&](int32_t file, int32_t line) {
        if (static_cast<size_t>(file) < last.size()) last[static_cast<size_t>(file)] = std::max(last[static_cast<size_t>(file)], line);
    };
    auto segment = std::upper_bound(pieces.segments.begin(), pieces.segments.end(), first,
                                    [](uint32_t p, const PieceSegment& s) { return p < s.first_piece; });
    if (segment != pieces.segments.begin()) --segment;
    for (; count > 0 && segment != pieces.segments.end() && segment->first_piece <= first; ++segment) {
        const uint32_t into = first - segment->first_piece;
        if (into >= segment->count) continue;
        const uint32_t n = std::min(count, segment->count - into);
        const uint32_t start = segment->start + into;
        if (segment->source >= 0) {
            note(segment->source, static_cast<int32_t>(start + n - 1));
        } else if (segment->source == PieceSegment::copied_pieces) {
            if (layer > 0) note_last_lines(layer - 1, start, n, last);
        } else {
            for (uint32_t k = start; k < start + n; ++k)
                if (pieces.first_span[k] < pieces.first_span[k + 1]) {
                    const ColumnSpan& span = pieces.spans[pieces.first_span[k]];
                    note(span.file, span.line);
                }
        }
        first += n;
        count -= n;
    }
}

OriginalRange LineMap::piece_original(int32_t line_number, int32_t begin, int32_t end, SegmentCursor* cursor) const {
    if (line_number < 1 || layers.empty()) return {};
    ColumnSpan implied;
    const std::span<const ColumnSpan> spans =
        piece_spans(layers.size() - 1, static_cast<uint32_t>(line_number) - 1, implied, cursor);
    if (spans.empty()) return {};
    const size_t last = spans.size();
    // The span holding a byte: the last one that begins at or before it.
    auto span_at = [&](int32_t byte) {
        size_t i = 0;
        while (i + 1 < last && spans[i + 1].begin <= byte) ++i;
        return i;
    };
    const size_t a = span_at(begin);
    const ColumnSpan& head = spans[a];
    OriginalRange range{head.file, head.line, head.column, head.column_end};
    if (head.copied) {
        range.begin = head.column + std::max(0, begin - head.begin);
        // where the head span's own bytes end
        range.end = a + 1 < last ? head.column + (spans[a + 1].begin - head.begin)
                                 : range.begin + std::max(0, end - begin);
        if (end <= begin) return OriginalRange{range.file, range.line, range.begin, range.begin};
    }
    const int32_t last_byte = std::max(begin, end - 1);
    const ColumnSpan& tail = spans[span_at(last_byte)];
    if (tail.file != head.file || tail.line != head.line) return range;
    const int32_t tail_end = tail.copied ? tail.column + (last_byte - tail.begin) + 1 : tail.column_end;
    if (tail_end > range.begin) range.end = head.copied ? tail_end : std::max(tail_end, range.end);
    return range;
}

}  // namespace vorn
