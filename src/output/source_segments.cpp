/*
 * Stores where segments start and which segment each piece belongs to, both in compressed form.
 * SourceSegments folds consecutive whole lines into runs and finds a run by binary search.
 * PieceSegments keeps one-byte steps and adds them up from a checkpoint or from the piece read
 * last.
 */
#include "output/source_segments.h"

#include <algorithm>

namespace vorn {

uint32_t SourceSegments::add(SegmentStart start) {
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        const auto lines_in = static_cast<int32_t>(count_ - last.first);
        if (start.column == 0 && start.file == last.start.file && start.line == last.start.line + lines_in)
            return count_++;
    }
    runs_.push_back({count_, start});
    return count_++;
}

SegmentStart SourceSegments::operator[](uint32_t segment) const {
    auto after = std::upper_bound(runs_.begin(), runs_.end(), segment,
                                  [](uint32_t s, const Run& run) { return s < run.first; });
    if (after == runs_.begin()) return {};
    const Run& run = *(after - 1);
    if (segment == run.first) return run.start;
    return {run.start.file, run.start.line + static_cast<int32_t>(segment - run.first), 0};
}

void PieceSegments::push(uint32_t segment) {
    if (steps_.size() % pieces_per_checkpoint == 0) checkpoints_.push_back({segment, escapes_});
    const uint32_t step = steps_.empty() ? segment : segment - last_;
    // Steps 0 to 254 fit the byte; 255 is the escape mark, so a step of exactly 255 goes to the
    // list too.
    if (step < escaped) {
        steps_.push_back(static_cast<uint8_t>(step));
    } else {
        steps_.push_back(escaped);
        escaped_steps_.push_back(step);
        ++escapes_;
    }
    last_ = segment;
}

uint32_t PieceSegments::at(uint32_t piece) const {
    if (piece >= size()) return last_;
    uint32_t from = cursor_piece_;
    if (from == UINT32_MAX || from > piece || piece - from >= pieces_per_checkpoint) {
        const Checkpoint& checkpoint = checkpoints_[piece / pieces_per_checkpoint];
        from = piece - piece % pieces_per_checkpoint;
        cursor_segment_ = checkpoint.segment;
        // The checkpoint's segment already includes its own piece's step, so an escape there is
        // skipped, not added again.
        cursor_escapes_ = checkpoint.escapes_before + (steps_[from] == escaped ? 1 : 0);
    }
    for (uint32_t p = from + 1; p <= piece; ++p) {
        if (steps_[p] == escaped)
            cursor_segment_ += escaped_steps_[cursor_escapes_++];
        else
            cursor_segment_ += steps_[p];
    }
    cursor_piece_ = piece;
    return cursor_segment_;
}

uint32_t PieceSegments::rank(uint32_t piece) const {
    uint32_t rank = 0;
    // Steps of 0 mean the same segment as the piece before: with steps 3, 0, 0, piece 2 has rank
    // 2.
    while (piece > 0 && piece < size() && steps_[piece] == 0) {
        ++rank;
        --piece;
    }
    return rank;
}

}  // namespace vorn
