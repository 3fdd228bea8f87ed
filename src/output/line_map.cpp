/*
 * Maps a byte range of a prepared line back to a column range in its original file, through the
 * spans that make up the line. The spans holding the first and last byte decide the result.
 */
#include "output/line_map.h"

#include <algorithm>

namespace vorn {

OriginalRange LineMap::original(int32_t line_number, int32_t begin, int32_t end) const {
    if (line_number < 1 || static_cast<size_t>(line_number) >= first_span.size()) return {};
    // Line n owns the spans from first_span[n - 1] up to, not including, first_span[n].
    const size_t first = first_span[static_cast<size_t>(line_number) - 1];
    const size_t last = first_span[static_cast<size_t>(line_number)];
    if (first == last) {
        const LineOrigin whole = origin(line_number);
        return whole.line > 0 ? OriginalRange{whole.file, whole.line, 0, 0} : OriginalRange{};
    }
    // The span holding a byte: the last one that begins at or before it.
    auto span_at = [&](int32_t byte) {
        size_t i = first;
        while (i + 1 < last && spans[i + 1].begin <= byte) ++i;
        return i;
    };
    const size_t a = span_at(begin);
    const ColumnSpan& head = spans[a];
    OriginalRange range{head.file, head.line, head.column, head.column_end};
    // Copied text maps byte by byte: with head.begin 10 and head.column 30, byte 12 gives column
    // 32. Other spans keep their whole column range.
    if (head.copied) {
        range.begin = head.column + std::max(0, begin - head.begin);
        // where the head span's own bytes end
        range.end = a + 1 < last ? head.column + (spans[a + 1].begin - head.begin)
                                 : range.begin + std::max(0, end - begin);
        if (end <= begin) return OriginalRange{range.file, range.line, range.begin, range.begin};
    }
    // The end is exclusive and may already belong to the next span, so the last byte inside is
    // looked up.
    const int32_t last_byte = std::max(begin, end - 1);
    const ColumnSpan& tail = spans[span_at(last_byte)];
    if (tail.file != head.file || tail.line != head.line) return range;
    const int32_t tail_end = tail.copied ? tail.column + (last_byte - tail.begin) + 1 : tail.column_end;
    if (tail_end > range.begin) range.end = head.copied ? tail_end : std::max(tail_end, range.end);
    return range;
}

}  // namespace vorn
