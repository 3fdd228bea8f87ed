// Where the pieces of the passes run together come from, for a run whose line
// map keeps the segments only (output/source_segments.h): the include step
// says where its text continues from, the define step which pieces of its
// input each of its writes made, and the macro and flattening steps which
// pieces they rewrote into how many; the segment of every piece follows them
// through, and the map gets the segment of each line of the prepared program,
// numbered as the passes one after another number them.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "output/line_map.h"
#include "prep/line_steps.h"

namespace vorn::prep {

class PipelineSegments {
public:
    explicit PipelineSegments(LineMap& map) : map_(map) {}

    // The include step: from offset `offset` of its text on, the text copies
    // line `origin` from byte `column` of it on. A line met again after
    // another file's text starts a segment of its own.
    void include_from(std::size_t offset, LineOrigin origin, int32_t column);
    // The include step hands on its next line.
    void include_line(std::string_view line);

    // Of the line handed on last: the segments of its pieces from piece `piece` on.
    std::span<const uint32_t> line_segments(std::size_t piece) const {
        return std::span<const uint32_t>(line_segments_).subspan(std::min(piece, line_segments_.size()));
    }
    // The original range of bytes [begin, end) of its piece `piece` (a column
    // beyond the piece lies in the pieces after it, as the joined pieces hold it).
    OriginalRange original(std::size_t piece, int32_t begin, int32_t end) const;

    // The define step wrote `written` at the end of the prepared program for
    // input pieces whose segments are `segments`: its piece n comes from
    // input piece n, the pieces a line grew by from the last.
    void defined(std::string_view written, std::span<const uint32_t> segments);
    // The define section ends in front of a piece of segment `segment`.
    void section_ends_before(uint32_t segment) { map_.first_substituted_segment = segment; }

    // Where the macro and flattening steps list what they rewrite.
    PieceRewrites& rewrites() { return rewrites_; }
    // The macro step took the `pieces` next pieces the define step wrote, and
    // rewrote those that rewrites() lists; without a macro step they pass as
    // they are. Given `written`, it rewrote the one piece it took into so many.
    void macros_took(std::size_t pieces, std::optional<std::size_t> written = std::nullopt);
    // The flattening took the `pieces` next pieces the macro step left, the
    // same way: they become lines of the prepared program.
    void flattening_took(std::size_t pieces, std::optional<std::size_t> written = std::nullopt);

private:
    // Pushes the segments of the `pieces` pieces at the front of `from` on,
    // that of a rewritten piece once for each piece it wrote, and drops them there.
    template <class Push>
    void pass_on(std::deque<uint32_t>& from, std::size_t pieces, Push push);

    struct Mark {
        std::size_t offset;  // in the include step's text
        LineOrigin origin;
        int32_t column;
        uint32_t segment;
    };

    LineMap& map_;
    std::vector<Mark> marks_;  // ascending; the first is in force where the line handed on last starts
    std::size_t handed_on_ = 0;  // of the include step's text
    std::size_t line_start_ = 0;
    std::vector<uint32_t> line_segments_;
    LineOrigin segment_origin_{-1, 0};  // the line the last segment started
    uint32_t segment_ = 0;
    std::deque<uint32_t> to_macros_;      // of the pieces the define step wrote and the macro step has not taken
    std::deque<uint32_t> to_flattening_;  // of the pieces the macro step left and the flattening has not taken
    PieceRewrites rewrites_;
};

}  // namespace vorn::prep
