#include "prep/line_pipeline.h"

#include <algorithm>

#include "prep/flatten.h"
#include "prep/macros.h"

namespace vorn::prep {

namespace {
// How much of the flattened text the pipeline gathers before it hands it on,
// once the program has shown to be too large to stay in memory.
constexpr std::size_t hand_on_block = std::size_t{1} << 16;
// The stretches of flattened text handed over to a reader on another thread:
// an eighth of what was handed over before, within these bounds, so that the
// reader starts after the first lines and the last stretch, which it compiles
// alone, stays a small part of the program.
constexpr std::size_t smallest_stretch = std::size_t{1} << 10;
constexpr std::size_t largest_stretch = std::size_t{1} << 14;
}  // namespace

LinePipeline::LinePipeline(const platform::Directory& directory, const FatalStop& stop, std::string_view source_name,
                           std::optional<std::string_view> library, std::size_t size_hint, LineMap* lines,
                           PrepRecord* record, int32_t library_file, platform::StoredText* into,
                           std::size_t in_memory_below, platform::TextHandOver* hand_over)
    : into_(into),
      hand_on_from_(std::max(in_memory_below, hand_on_block)),
      in_memory_below_(in_memory_below),
      hand_over_(hand_over),
      segments_(lines ? std::make_unique<PipelineSegments>(*lines) : nullptr),
      defines_(define_step(source_name, stop, record, segments_.get())),
      macros_(library ? macro_step(*library, stop, record, library_file) : nullptr),
      flattening_(flatten_step(stop)),
      includes_(include_step(directory, stop, *this, lines, record, segments_.get())) {
    // The passes lengthen the text; untouched room costs nothing.
    out_.reserve(into ? std::min(2 * size_hint, hand_on_from_ + hand_on_block) : 2 * size_hint);
    if (segments_) {
        if (macros_) macros_->list_rewrites(&segments_->rewrites());
        flattening_->list_rewrites(&segments_->rewrites());
    }
}

void LinePipeline::take_line(std::string_view line, bool one_piece) {
    if (segments_) segments_->include_line(line);
    const bool caught_up = flattening_from_ == out_.size();
    const std::size_t start = out_.size();
    if (defines_->take_line(line, one_piece, out_) && caught_up && one_piece) {
        if (out_.size() > start) advance_piece();
    } else {
        advance(false);
    }
    if (hand_over_) hand_over_flattened(false);
    if (into_ && flattening_from_ >= hand_on_from_) hand_on_flattened();
}

void LinePipeline::hand_over_flattened(bool at_end) {
    const std::size_t flattened = handed_on_ + flattening_from_;
    if (!at_end && flattened - handed_over_ < std::clamp(handed_over_ / 8, smallest_stretch, largest_stretch)) return;
    hand_over_->hand_on(std::string_view(out_).substr(handed_over_ - handed_on_, flattened - handed_over_));
    handed_over_ = flattened;
}

void LinePipeline::hand_on_flattened() {
    if (hand_over_) hand_over_flattened(true);  // before the lines leave out_
    into_->append(std::string_view(out_).substr(0, flattening_from_));
    out_.erase(0, flattening_from_);
    handed_on_ += flattening_from_;
    macros_from_ -= flattening_from_;
    flattening_from_ = 0;
    if (hand_on_from_ > hand_on_block) {
        // From the first block on the program goes to the file as it comes: the room that held it is given back.
        hand_on_from_ = hand_on_block;
        out_.shrink_to_fit();
        out_.reserve(2 * hand_on_block);
    }
}

void LinePipeline::advance_piece() {
    const std::size_t from = flattening_from_;
    const std::size_t end = out_.size();
    if (macros_ && macros_->rewrite_piece(out_, from, end, macro_written_)) {
        // The macro pass wrote lines of its own: the flattening takes them as it takes any.
        if (segments_) segments_->macros_took(1, pieces_in(from, out_.size()));
        macro_written_ += out_.size() - from;
        macros_from_ = out_.size();
        advance(false);
        return;
    }
    macro_written_ += end - from;
    if (segments_) segments_->macros_took(1);
    const bool flattened = flattening_->rewrite_piece(out_, from, end, handed_on_ + from);
    if (segments_) segments_->flattening_took(1, flattened ? pieces_in(from, out_.size()) : 1);
    flattening_from_ = macros_from_ = out_.size();
}

std::string LinePipeline::finish() {
    includes_->finish();
    defines_->finish(out_);
    advance(true);
    if (hand_over_) {
        hand_over_flattened(true);
        hand_over_->end();
    }
    if (!into_) return std::move(out_);
    if (handed_on_ == 0)
        into_->write(std::move(out_), in_memory_below_);  // kept in memory when it is small, as the whole text
    else
        hand_on_flattened();
    return {};
}

void LinePipeline::advance(bool at_end) {
    const std::size_t macro_end = at_end ? out_.size() : end_of_lines(macros_from_, out_.size());
    const std::size_t defined = pieces_in(macros_from_, macro_end);
    if (!macros_) {
        macros_from_ = macro_end;
    } else if (macro_end > macros_from_) {
        const std::size_t rewritten_end = macros_->rewrite(out_, macros_from_, macro_end, macro_written_);
        macro_written_ += rewritten_end - macros_from_;
        macros_from_ = rewritten_end;
    }
    if (segments_) segments_->macros_took(defined);
    const std::size_t end = at_end ? macros_from_ : end_of_lines(flattening_from_, macros_from_);
    if (end > flattening_from_) {
        // All in front of the lines is the flattening's own.
        const std::size_t flattened = pieces_in(flattening_from_, end);
        const std::size_t rewritten_end =
            flattening_->rewrite(out_, flattening_from_, end, handed_on_ + flattening_from_);
        if (segments_) segments_->flattening_took(flattened);
        macros_from_ = macros_from_ + rewritten_end - end;
        flattening_from_ = rewritten_end;
    }
}

std::size_t LinePipeline::pieces_in(std::size_t from, std::size_t end) const {
    return segments_ ? count_pieces(std::string_view(out_).substr(from, end - from)) : 0;
}

std::size_t LinePipeline::end_of_lines(std::size_t from, std::size_t end) const {
    if (end > from && out_[end - 1] == '\n') return end;
    const std::size_t last = std::string_view(out_).substr(from, end - from).rfind('\n');
    return last == std::string_view::npos ? from : from + last + 1;
}

}  // namespace vorn::prep
