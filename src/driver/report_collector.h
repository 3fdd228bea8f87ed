// Collects what a compilation reports, as people read it: every diagnostic at
// its place in the user's own text with its notes, and the symbols of the
// program. The check mode and the terminal diagnostics both stand on it; a run
// without one pays for none of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile/records.h"
#include "driver/check.h"
#include "driver/source_lines.h"
#include "lex/scanner.h"
#include "output/line_map.h"
#include "output/report_observer.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "prep/line_rebuild.h"
#include "prep/prep_record.h"

namespace vorn {

struct Context;

// What the collector's reader asks for: the editors read every symbol and use
// at its place; the command line reads the reports alone, whose columns are
// then made again, line by line, as the reports come (prep/line_rebuild.h),
// and the text passes keep only the segment each line comes from.
enum class CollectedPositions { every_symbol, reports_only };

class ReportCollector final : public ReportObserver {
public:
    explicit ReportCollector(CollectedPositions positions = CollectedPositions::every_symbol);

    LineMap lines;                     // filled by the text passes
    prep::PrepRecord record;           // filled by the text passes
    std::vector<LabelUse> label_uses;  // filled by pass 2, when the symbols are collected

    bool collects_symbols() const { return !lines.segments_only; }

    // The program file is opened in the directory, whose files the reports' lines are read from.
    void program_opened(const platform::Directory& directory) { directory_ = &directory; }
    // The text passes have read the whole program file: `last_line` (from 1)
    // and its length `column` are the end of the program.
    void program_ends_at(int32_t last_line, int32_t column) { program_end_ = {0, last_line, column, column}; }
    // Pass 2 starts on the prepared program: the notes consult the compilation's
    // records and its lines until finished(); the labels of pass 1 are kept for the result.
    void compiling(const platform::StoredText& program, const Context& context);
    void finished() {
        context_ = nullptr;
        reader_ = {};
    }

    void report(Severity severity, Message message, std::string_view text, const SourcePosition& at,
                std::optional<AcceptedRange> accepted) override;
    void report_program(Severity severity, Message message, std::string_view text, ProgramPlace place) override;
    void summary(int32_t errors, int32_t warnings) override;
    // The message of a run ended by a fatal stop, at the place in the user's
    // text it names (the program file when it names none).
    void report_stop(std::string_view text, const std::optional<OriginalRange>& at);

    // The caller stopped the run: what was collected is incomplete.
    void cancelled() { cancelled_ = true; }

    bool summary_reached() const { return summary_reached_; }

    // What was collected: files named and resolved through the directory.
    CheckResult result(const platform::Directory& directory) const;

private:
    SourceLocation locate(int32_t line_number, int32_t begin, int32_t end) const;
    SourceLocation locate(const SourcePosition& at) const;
    SourceLocation locate_word(int32_t line_number, std::string_view word) const;
    SourceLocation locate_structure(int32_t line_number, int32_t column) const;
    // A line of the prepared program, without its line end; valid until the next one is read.
    std::string_view prepared_line(int32_t line_number) const;
    void add_notes(Diagnostic& diagnostic, const SourcePosition& at, std::string_view word) const;
    void add_expansion_note(Diagnostic& diagnostic, int32_t line_number) const;
    // Line n of the prepared program made again with its segment's physical
    // line, and that line among the lines made; null when they differ from the run's.
    struct RebuiltLine {
        const prep::RebuiltSegment* segment = nullptr;
        int32_t line = 0;
    };
    RebuiltLine rebuilt_line(int32_t line_number) const;
    const prep::RebuiltSegment* rebuilt_segment(uint32_t segment) const;
    std::vector<SourceLocation> include_chain(int32_t line_number);
    SourceLocation program_file() const;
    void add(Severity severity, Message message, std::string_view text, SourceLocation at);
    void add_label_symbols(const std::vector<ProgramLabel>& labels);

    std::vector<Diagnostic> diagnostics_;
    int32_t errors_ = 0;
    int32_t warnings_ = 0;
    bool summary_reached_ = false;
    bool cancelled_ = false;
    SourceLocation program_end_;
    mutable platform::TextReader reader_;  // of the prepared program, where its lines are read
    // Where every lines_per_start-th line of the prepared program starts, from its first:
    // a line is read from the start before it, so the starts cost little beside the program.
    static constexpr std::size_t lines_per_start = 64;
    std::vector<std::size_t> line_starts_;
    std::size_t line_count_ = 0;  // of the prepared program
    std::vector<Symbol> label_symbols_;     // the program labels pass 1 found
    const Context* context_ = nullptr;
    // The last include chain found, for the line it was found at: the lines
    // after it in the same file share it, so a search goes back no further.
    int32_t chain_line_ = 0;
    std::vector<SourceLocation> chain_;

    // Made again, when only the reports are collected.
    const platform::Directory* directory_ = nullptr;
    mutable std::optional<SourceLines> source_lines_;
    mutable std::optional<std::optional<std::string>> library_;
    struct CachedSegment {
        uint32_t segment;
        std::optional<prep::RebuiltSegment> rebuilt;
    };
    // The segments made last, the latest first: a report's notes and the reports
    // of one line ask for the same few.
    static constexpr std::size_t segments_cached = 4;
    mutable std::vector<CachedSegment> cached_segments_;
};

}  // namespace vorn
