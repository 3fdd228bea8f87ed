/*
 * Carries segment numbers from the include step's text to the line map, a queue between each two
 * steps keeping them in piece order. Marks tie text offsets to original lines, and include_line
 * turns them into one segment per piece. What defined queues then moves on through macros_took and
 * flattening_took, which share one rewrite list, so a step's pieces must be taken before the next
 * step lists its rewrites.
 */
#include "prep/pipeline_segments.h"

#include <algorithm>

#include "prep/pieces.h"

namespace vorn::prep {

void PipelineSegments::include_from(std::size_t offset, LineOrigin origin, int32_t column) {
    if (origin.file != segment_origin_.file || origin.line != segment_origin_.line) {
        segment_ = map_.segment_starts.add({origin.file, origin.line, column});
        segment_origin_ = origin;
    }
    // A mark whose text is empty is overtaken by the next one at the same offset.
    if (!marks_.empty() && marks_.back().offset == offset)
        marks_.back() = {offset, origin, column, segment_};
    else
        marks_.push_back({offset, origin, column, segment_});
}

void PipelineSegments::include_line(std::string_view line) {
    line_start_ = handed_on_;
    handed_on_ += line.size();
    // The marks in force over the line: the one in force at its start and those inside it.
    std::size_t first = 0;
    while (first + 1 < marks_.size() && marks_[first + 1].offset <= line_start_) ++first;
    // Marks before the line are gone after this, so original() can answer only for the line handed
    // on last.
    marks_.erase(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(first));
    line_segments_.clear();
    std::size_t mark = 0;
    for (std::size_t start = line_start_; start < handed_on_; start += piece_length) {
        while (mark + 1 < marks_.size() && marks_[mark + 1].offset <= start) ++mark;
        // A mark inside a piece counts from the next piece on: with marks at 0 and 300, pieces
        // starting at 0, 255 and 510 get the first, first and second segment.
        line_segments_.push_back(marks_.empty() ? 0 : marks_[mark].segment);
    }
}

OriginalRange PipelineSegments::original(std::size_t piece, int32_t begin, int32_t end) const {
    const std::size_t offset = line_start_ + piece * piece_length + static_cast<std::size_t>(begin);
    // Finds the first mark beyond the offset; the one before it is in force.
    auto in_force = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                     [](std::size_t at, const Mark& mark) { return at < mark.offset; });
    if (in_force == marks_.begin()) return {};
    const Mark& mark = *--in_force;
    const auto column = mark.column + static_cast<int32_t>(offset - mark.offset);
    return {mark.origin.file, mark.origin.line, column, column + (end - begin)};
}

void PipelineSegments::defined(std::string_view written, std::span<const uint32_t> segments) {
    if (segments.empty()) return;
    PieceReader pieces(written);
    std::string_view piece;
    for (std::size_t n = 0; pieces.next(piece); ++n) to_macros_.push_back(segments[std::min(n, segments.size() - 1)]);
}

// Rewrites must be listed in ascending order, counted from the front of the queue. With a, b, c, d
// queued, rewriting two pieces from piece 1 into three passes on a, b, b, b, d.
template <class Push>
void PipelineSegments::pass_on(std::deque<uint32_t>& from, std::size_t pieces, Push push) {
    std::size_t taken = 0;
    for (const PieceRewrite& rewrite : rewrites_) {
        for (; taken < rewrite.piece; ++taken) push(from[taken]);
        for (uint32_t n = 0; n < rewrite.written; ++n) push(from[taken]);
        taken += rewrite.pieces;
    }
    for (; taken < pieces; ++taken) push(from[taken]);
    from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(pieces));
    rewrites_.clear();
}

void PipelineSegments::macros_took(std::size_t pieces, std::optional<std::size_t> written) {
    if (written) rewrites_.push_back({0, 1, *written});
    pass_on(to_macros_, pieces, [this](uint32_t segment) { to_flattening_.push_back(segment); });
}

void PipelineSegments::flattening_took(std::size_t pieces, std::optional<std::size_t> written) {
    if (written) rewrites_.push_back({0, 1, *written});
    pass_on(to_flattening_, pieces, [this](uint32_t segment) { map_.piece_segments.push(segment); });
}

}  // namespace vorn::prep
