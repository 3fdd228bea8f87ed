#include "prep/line_pipeline.h"

#include "prep/flatten.h"
#include "prep/macros.h"

namespace vorn::prep {

LinePipeline::LinePipeline(const platform::Directory& directory, const FatalStop& stop, std::string_view source_name,
                           std::optional<std::string_view> library, std::size_t size_hint)
    : defines_(define_step(source_name, stop)),
      macros_(library ? macro_step(*library, stop) : nullptr),
      flattening_(flatten_step(stop)),
      includes_(include_step(directory, stop, *this)) {
    out_.reserve(2 * size_hint);  // the passes lengthen the text; untouched room costs nothing
}

void LinePipeline::take_line(std::string_view line, bool one_piece) {
    const bool caught_up = flattening_from_ == out_.size();
    const std::size_t start = out_.size();
    if (defines_->take_line(line, one_piece, out_) && caught_up && one_piece) {
        if (out_.size() > start) advance_piece();
        return;
    }
    advance(false);
}

void LinePipeline::advance_piece() {
    const std::size_t from = flattening_from_;
    const std::size_t end = out_.size();
    if (macros_ && macros_->rewrite_piece(out_, from, end, macro_written_)) {
        // The macro pass wrote lines of its own: the flattening takes them as it takes any.
        macro_written_ += out_.size() - from;
        macros_from_ = out_.size();
        advance(false);
        return;
    }
    macro_written_ += end - from;
    flattening_->rewrite_piece(out_, from, end, from);
    flattening_from_ = macros_from_ = out_.size();
}

std::string LinePipeline::finish() {
    includes_->finish();
    defines_->finish(out_);
    advance(true);
    return std::move(out_);
}

void LinePipeline::advance(bool at_end) {
    if (macros_) {
        const std::size_t end = at_end ? out_.size() : end_of_lines(macros_from_, out_.size());
        if (end > macros_from_) {
            const std::size_t rewritten_end = macros_->rewrite(out_, macros_from_, end, macro_written_);
            macro_written_ += rewritten_end - macros_from_;
            macros_from_ = rewritten_end;
        }
    } else {
        macros_from_ = at_end ? out_.size() : end_of_lines(macros_from_, out_.size());
    }
    const std::size_t end = at_end ? macros_from_ : end_of_lines(flattening_from_, macros_from_);
    if (end > flattening_from_) {
        // All in front of the lines is the flattening's own.
        const std::size_t rewritten_end = flattening_->rewrite(out_, flattening_from_, end, flattening_from_);
        macros_from_ = macros_from_ + rewritten_end - end;
        flattening_from_ = rewritten_end;
    }
}

std::size_t LinePipeline::end_of_lines(std::size_t from, std::size_t end) const {
    if (end > from && out_[end - 1] == '\n') return end;
    const std::size_t last = std::string_view(out_).substr(from, end - from).rfind('\n');
    return last == std::string_view::npos ? from : from + last + 1;
}

}  // namespace vorn::prep
