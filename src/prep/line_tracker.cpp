#include "prep/line_tracker.h"

#include "prep/pieces.h"

namespace vorn::prep {

void LineTracker::finish(std::string_view output) {
    if (!map_) return;
    std::vector<LineOrigin> lines;
    lines.reserve(marks_.size());
    std::size_t next_mark = 0;
    LineOrigin origin;
    PieceReader pieces(output);
    std::string_view piece;
    for (std::size_t start = 0; pieces.next(piece); start = pieces.position()) {
        // A mark of a piece that wrote nothing is overtaken by the next one at the same offset.
        while (next_mark < marks_.size() && marks_[next_mark].first <= start) origin = marks_[next_mark++].second;
        lines.push_back(origin);
    }
    map_->lines = std::move(lines);
    marks_.clear();
}

}  // namespace vorn::prep
