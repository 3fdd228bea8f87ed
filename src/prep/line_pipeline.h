// The text passes run together over the lines of a program: each line of the
// source goes through the include, define, macro and flattening passes in
// turn, each cutting it into pieces as it reads, and on into the prepared
// program, so that no pass keeps a whole text of its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/text_hand_over.h"
#include "prep/defines.h"
#include "prep/fatal_stop.h"
#include "prep/includes.h"
#include "prep/line_steps.h"
#include "prep/pipeline_segments.h"

namespace vorn::prep {

class LinePipeline final : public LineConsumer {
public:
    // `stop`: the stop of the passes run together (FatalStop::in_pipeline),
    // which each pass that stops throws as StopInPipeline; `library`: the macro
    // library's text, when there is one; `size_hint`: the source's size.
    // Given a line map of segments only, whose files[0] names the program file
    // (and files[library_file] the library), leaves in it the segment of each
    // line of the prepared program; given a record, the directives and
    // definitions the passes found. Given `into`, the prepared program goes
    // there: whole at the end (StoredText::write, `in_memory_below` as there)
    // while it is shorter than `in_memory_below`, from there on a block at a
    // time as its lines are finished (StoredText::append), so that a large one
    // is never whole in memory; else the pipeline keeps it. Given
    // `hand_over`, the prepared program is handed on there as well, a stretch
    // of finished lines at a time (short ones, so that its reader starts
    // early and is left little at the end), and ended there once it is whole.
    LinePipeline(const platform::Directory& directory, const FatalStop& stop, std::string_view source_name,
                 std::optional<std::string_view> library, std::size_t size_hint, LineMap* lines = nullptr,
                 PrepRecord* record = nullptr, int32_t library_file = -1, platform::StoredText* into = nullptr,
                 std::size_t in_memory_below = 0, platform::TextHandOver* hand_over = nullptr);

    // Whole lines of the source, in order; the source's last line may lack its line end.
    void take_source(std::string_view source_lines) { includes_->take_lines(source_lines); }

    // After the source's last line: the prepared program, or nothing when it went `into` the stored text.
    std::string finish();

    // A line of the include pass's text.
    void take_line(std::string_view line, bool one_piece) override;

private:
    // Lets the macro pass and then the flattening rewrite the lines the pass
    // before each has completed; at the end of the text, its last line too.
    void advance(bool at_end);
    // The same when the define pass has just written a single piece, which
    // most lines are, after lines the later passes have all taken.
    void advance_piece();

    // How many pieces out_[from, end) holds, when the segments are kept.
    std::size_t pieces_in(std::size_t from, std::size_t end) const;
    // Where the whole lines of out_[from, end) end.
    std::size_t end_of_lines(std::size_t from, std::size_t end) const;

    // Hands the flattened lines on `into` the stored text.
    void hand_on_flattened();
    // Hands the flattened lines not handed over yet to `hand_over`, once
    // they make a stretch or `at_end`.
    void hand_over_flattened(bool at_end);

    std::string out_;  // the flattened lines, then the macro pass's, then the define pass's
    platform::StoredText* into_;
    std::size_t hand_on_from_;  // how much flattened text goes `into` the stored text at a time
    std::size_t in_memory_below_;
    platform::TextHandOver* hand_over_;
    std::size_t handed_over_ = 0;      // the flattened bytes handed over, from the text's start
    std::size_t handed_on_ = 0;        // the flattened bytes handed on in front of out_
    std::size_t flattening_from_ = 0;  // where the lines the macro pass left begin
    std::size_t macros_from_ = 0;      // where the lines the define pass left begin
    std::size_t macro_written_ = 0;    // what the macro pass has written in all
    std::unique_ptr<PipelineSegments> segments_;  // when the map's segments are kept
    std::unique_ptr<DefineStep> defines_;
    std::unique_ptr<InPlaceStep> macros_;
    std::unique_ptr<InPlaceStep> flattening_;
    std::unique_ptr<IncludeStep> includes_;
};

}  // namespace vorn::prep
