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
    const Place place = place_of(line_number);
    if (!place.statement) return piece_origin(place.number);
    return statement_map(*place.statement).piece_origin(place.number);
}

OriginalRange LineMap::original(int32_t line_number, int32_t begin, int32_t end) const {
    const Place place = place_of(line_number);
    if (!place.statement) return piece_original(place.number, begin, end);
    return statement_map(*place.statement).piece_original(place.number, begin, end);
}

OriginalRange LineMap::piece_original(int32_t line_number, int32_t begin, int32_t end) const {
    if (line_number < 1 || static_cast<size_t>(line_number) >= first_span.size()) return {};
    const size_t first = first_span[static_cast<size_t>(line_number) - 1];
    const size_t last = first_span[static_cast<size_t>(line_number)];
    if (first == last) {
        const LineOrigin whole = piece_origin(line_number);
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
