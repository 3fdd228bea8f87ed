/*
 * Collects the reports of a run as diagnostics placed in the original files, although they arrive
 * with lines and columns of the prepared program. compiling() indexes that program and keeps the
 * context; report() then finds the token under the column, maps it back through locate() and adds
 * notes from the labels, open structures, defines and macros. With a full line map the mapping is
 * a lookup; with segments only, the line is made again from its source file and compared with the
 * run's own. result() finally joins diagnostics, symbols and references into one answer.
 */
#include "driver/report_collector.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "compile/context.h"
#include "driver/spelling.h"
#include "lex/keywords.h"
#include "output/messages.h"
#include "output/format.h"
#include "prep/macros.h"
#include "prep/pieces.h"

namespace vorn {
namespace {

bool is_word_byte(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 0x7F may have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '.';
}

std::string_view without_line_end(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    return line;
}

// The byte under a report column: the scanner counts columns from 1, TABs out
// to the next multiple of 8, and a report's caret stands under the character
// before the column it gives.
int32_t byte_of_column(std::string_view line, int32_t column) {
    // `shown` is the column reached after each character. For a TAB followed by "x" and column 10,
    // the caret is 9: the TAB reaches 8, "x" reaches 9, so byte 1 is returned. Columns up to 2
    // give the first byte of a line, and a column past its end gives the line's size.
    const int32_t caret = column - 1;
    int32_t shown = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        shown = line[i] == '\t' ? shown + 8 - shown % 8 : shown + 1;
        if (shown >= caret) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(line.size());
}

// The token around a byte: a word or number, a label with its ":", or one character.
std::pair<int32_t, int32_t> token_around(std::string_view line, int32_t byte) {
    const auto size = static_cast<int32_t>(line.size());
    // A place past the end of the line has no token; the empty range there still marks where it
    // is.
    if (byte >= size) return {size, size};
    auto at = [&](int32_t i) { return line[static_cast<std::size_t>(i)]; };
    int32_t begin = byte, end = byte + 1;
    // A colon directly after a word belongs to the label: from byte 4 of "loop:" the range becomes
    // 0 to 5.
    if (at(byte) == ':' && byte > 0 && is_word_byte(at(byte - 1)))
        begin = byte - 1;
    else if (at(byte) == '-' && end < size && is_word_byte(at(end)))
        ++end;  // a negative number
    else if (!is_word_byte(at(byte)))
        return {begin, end};
    while (begin > 0 && is_word_byte(at(begin - 1))) --begin;
    while (end < size && is_word_byte(at(end))) ++end;
    // A minus counts as a sign only where no word byte stands before it: the 5 in "x = -5" takes
    // it along, the 5 in "a-5" does not.
    if (begin > 0 && at(begin - 1) == '-' && (begin < 2 || !is_word_byte(at(begin - 2)))) --begin;  // its sign
    return {begin, end};
}

SourceLocation location_of(const OriginalRange& range) {
    return {range.file, range.line, range.begin, range.end};
}

bool same_place(const OriginalRange& range, const SourceLocation& at) {
    // The end is left out because the callers differ there: a define's use must end where the
    // diagnostic does, a macro's name must end before it.
    return range.file == at.file && range.line == at.line && range.begin == at.begin;
}

// Program text quoted in a message: a control byte shown as "?", so that none reaches the terminal.
std::string in_quotes(std::string_view text) {
    std::string shown = "'";
    for (char c : text) shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return shown + "'";
}

std::string_view without_blanks_around(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone would give no valid start for substr.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

ReportCollector::ReportCollector(CollectedPositions positions) {
    // With reports only, the map keeps where segments start instead of a full mapping of columns,
    // and locate() has to rebuild a line when a report needs it.
    lines.segments_only = positions == CollectedPositions::reports_only;
    record.uses = collects_symbols();
}

void ReportCollector::compiling(const platform::StoredText& program, const Context& context) {
    // Later reports and result() read the program through this reader and the records through
    // context_. Only the pointer is kept, so the context must stay alive as long as reports may
    // arrive.
    reader_ = platform::TextReader(program);
    context_ = &context;
    line_starts_.clear();
    line_count_ = 0;
    for (std::size_t start = 0;; ++line_count_) {
        reader_.hold_from(start);
        const std::string_view piece = reader_.piece(start, prep::piece_length);
        if (piece.empty()) break;
        // One start in lines_per_start is stored, which keeps the index small; prepared_line walks
        // the rest of the way from the nearest one.
        if (line_count_ % lines_per_start == 0) line_starts_.push_back(start);
        start += piece.size();
    }
    // Comes after the loop because placing a label reads its prepared line, which needs the
    // finished index.
    if (collects_symbols()) add_label_symbols(context.records.labels);
}

// The program labels as pass 1 found them; each reaches to the line before the
// next one of its file, or to the file's last line.
void ReportCollector::add_label_symbols(const std::vector<ProgramLabel>& labels) {
    label_symbols_.clear();
    // of each file; the lines a statement was flattened into stand for its own line, so the pieces before flattening tell
    const std::vector<int32_t> last_lines = lines.last_lines();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ProgramLabel& label = labels[i];
        // The name is tested first, so a plc_program that contains a ret is still of its own kind
        // and not a subroutine.
        const SymbolKind kind = label.name == "plc_program" ? SymbolKind::plc_program
                                : label.contains_ret       ? SymbolKind::subroutine
                                                           : SymbolKind::motion_program;
        const SourceLocation at = locate_word(label.source_line, label.name);
        SourceLocation extent{at.file, at.line, 0, 0};
        // A negative file index turns into a huge value in the cast and fails the bound, leaving
        // 0, which sets no end line.
        int32_t last_line = static_cast<std::size_t>(at.file) < last_lines.size() ? last_lines[static_cast<std::size_t>(at.file)] : 0;
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const LineOrigin next = lines.origin(labels[j].source_line);
            if (next.file == at.file && next.line > at.line) {
                last_line = next.line - 1;
                break;
            }
        }
        // When the next label follows on the very next line, the extent is one line and end_line
        // keeps its default.
        if (last_line > at.line) extent.end_line = last_line;
        label_symbols_.push_back({kind, label.name, at, extent, {}, -1});
    }
}

std::string_view ReportCollector::prepared_line(int32_t line_number) const {
    // Line numbers count from 1; one outside the program gives an empty line instead of an access
    // past the index.
    if (line_number < 1 || static_cast<std::size_t>(line_number) > line_count_) return {};
    const auto index = static_cast<std::size_t>(line_number) - 1;
    std::size_t start = line_starts_[index / lines_per_start];
    std::string_view line;
    for (std::size_t n = index - index % lines_per_start; n <= index; ++n, start += line.size()) {
        reader_.hold_from(start);
        line = reader_.piece(start, prep::piece_length);
    }
    return without_line_end(line);
}

// Keeps the segments used last, newest first. A segment that could not be rebuilt is cached too,
// as an empty entry, so it is not tried again while it stays there. The pointer returned refers to
// the front entry and holds only until the next call, which may reorder the cache.
const prep::RebuiltSegment* ReportCollector::rebuilt_segment(uint32_t segment) const {
    for (std::size_t i = 0; i < cached_segments_.size(); ++i)
        if (cached_segments_[i].segment == segment) {
            std::rotate(cached_segments_.begin(), cached_segments_.begin() + static_cast<std::ptrdiff_t>(i),
                        cached_segments_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return cached_segments_.front().rebuilt ? &*cached_segments_.front().rebuilt : nullptr;
        }
    // Without a directory no source can be read. This answer is not cached, unlike a rebuild that
    // failed.
    if (!directory_) return nullptr;
    if (!source_lines_) source_lines_.emplace(*directory_);
    // The library as the run read it: only where it defines a macro can it change a line.
    if (!library_) {
        // Set before the library is looked for: the outer optional says that the search was made,
        // the inner one whether there was a text. A missing library is thus searched for once.
        library_.emplace();
        if (!record.macros.empty())
            if (const auto located = directory_->locate(prep::macro_library_name)) *library_ = directory_->read_located(*located);
    }
    const SegmentStart start = lines.segment_starts[segment];
    std::optional<prep::RebuiltSegment> rebuilt;
    if (static_cast<std::size_t>(start.file) < lines.files.size())
        if (const auto physical_line = source_lines_->line(start.file, lines.files[static_cast<std::size_t>(start.file)], start.line)) {
            // The rebuild gets the run's own defines and library text, so that it expands the line
            // as the run did. The file index of the first macro stands for the library's, or -1
            // when no macro was recorded.
            const prep::RebuildInputs inputs{lines, record.defines, *library_ ? std::optional<std::string_view>(**library_) : std::nullopt,
                                             record.macros.empty() ? -1 : record.macros.front().at.file, *directory_};
            rebuilt = prep::rebuild_segment(inputs, segment, *physical_line);
        }
    // Hits are rotated to the front, so the entry at the back is the one unused for longest.
    if (cached_segments_.size() == segments_cached) cached_segments_.pop_back();
    cached_segments_.insert(cached_segments_.begin(), {segment, std::move(rebuilt)});
    return cached_segments_.front().rebuilt ? &*cached_segments_.front().rebuilt : nullptr;
}

ReportCollector::RebuiltLine ReportCollector::rebuilt_line(int32_t line_number) const {
    if (line_number < 1 || static_cast<std::size_t>(line_number) > lines.line_count()) return {};
    const auto piece = static_cast<uint32_t>(line_number) - 1;
    const prep::RebuiltSegment* segment = rebuilt_segment(lines.piece_segments.at(piece));
    if (!segment || segment->first_line == 0) return {};
    // The segment's first line plus the piece's rank gives the line's number in the rebuilt text.
    // The loop below reads that many pieces, and the last one read is the line wanted.
    const int32_t line = segment->first_line + static_cast<int32_t>(lines.piece_segments.rank(piece));
    // The line made again must be the run's own.
    prep::PieceReader pieces(segment->text);
    std::string_view text;
    for (int32_t n = 0; n < line; ++n)
        if (!pieces.next(text)) return {};
    // A difference means that the source no longer gives what the run compiled. The empty result
    // makes locate() fall back on the segment's start, and add_expansion_note leave its note out.
    if (without_line_end(text) != prepared_line(line_number)) return {};
    return {segment, line};
}

SourceLocation ReportCollector::locate(int32_t line_number, int32_t begin, int32_t end) const {
    // Takes byte offsets in a prepared line, with `end` after the last byte. The exact mapping is
    // tried first, then the segment's start, and a line outside the program gives the program file
    // as a whole.
    if (lines.segments_only) {
        const RebuiltLine rebuilt = rebuilt_line(line_number);
        if (rebuilt.segment) {
            const OriginalRange range = rebuilt.segment->lines.original(rebuilt.line, begin, end);
            if (range.file >= 0) return location_of(range);
        }
        // Where the line cannot be made again (its file changed since), the
        // columns of the prepared line stand for those of its segment.
        if (line_number < 1 || static_cast<std::size_t>(line_number) > lines.line_count()) return program_file();
        const SegmentStart start = lines.segment_starts[lines.piece_segments.at(static_cast<uint32_t>(line_number) - 1)];
        // The offsets are added to the segment's column: a start at column 12 with bytes 3 to 7
        // gives 15 to 19. The maximum keeps the end from falling before the beginning.
        return {start.file, start.line, start.column + begin, start.column + std::max(begin, end)};
    }
    const OriginalRange range = lines.original(line_number, begin, end);
    if (range.file < 0) return program_file();
    return location_of(range);
}

SourceLocation ReportCollector::locate(const SourcePosition& at) const {
    // The line comes with the report itself, so the token can be found without the index of
    // prepared lines.
    const std::string_view line = without_line_end(at.line);
    const auto [begin, end] = token_around(line, byte_of_column(line, at.column));
    return locate(at.line_number, begin, end);
}

// A word (lower case) in a line of the prepared program, or its start when it is not there.
SourceLocation ReportCollector::locate_word(int32_t line_number, std::string_view word) const {
    const std::string_view line = prepared_line(line_number);
    std::size_t at = line.find(word);
    // The fallbacks go from the word to the first character that is no blank and then to column 0,
    // for an empty or blank line. The end is cut to the line's length, as the word's length may
    // reach past it there.
    if (at == std::string_view::npos) at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) at = 0;
    return locate(line_number, static_cast<int32_t>(at), static_cast<int32_t>(std::min(line.size(), at + word.size())));
}

SourceLocation ReportCollector::locate_structure(int32_t line_number, int32_t column) const {
    // Open structures are recorded by line and column only, so their text is fetched from the
    // prepared program before the token can be found.
    const std::string_view line = prepared_line(line_number);
    const auto [begin, end] = token_around(line, byte_of_column(line, column));
    return locate(line_number, begin, end);
}

SourceLocation ReportCollector::program_file() const {
    return lines.files.empty() ? SourceLocation{} : SourceLocation{0, 0, 0, 0};
}

void ReportCollector::add(Severity severity, Message message, std::string_view text, SourceLocation at) {
    // These are running counts, which summary() replaces with the totals it is given. Fatal stops
    // count as neither errors nor warnings.
    if (severity == Severity::error) ++errors_;
    if (severity == Severity::warning) ++warnings_;
    diagnostics_.push_back({severity, message, std::string(text), at, {}});
}

void ReportCollector::report(Severity severity, Message message, std::string_view text, const SourcePosition& at,
                             std::optional<AcceptedRange> accepted) {
    // Has to come first: the steps below add to diagnostics_.back(), which is this report only
    // once it has been added.
    add(severity, message, text, locate(at));
    diagnostics_.back().included_from = include_chain(at.line_number);
    // An infinite or NaN bound gives no range worth printing, so the note is left out.
    if (accepted && std::isfinite(accepted->low) && std::isfinite(accepted->high))
        diagnostics_.back().notes.push_back(
            {format("the accepted range is %.12g to %.12g", accepted->low, accepted->high), diagnostics_.back().at, {}});
    const std::string_view line = without_line_end(at.line);
    const auto [begin, end] = token_around(line, byte_of_column(line, at.column));
    // The word is cut from the line as reported, in its own case; add_notes lowers it where it
    // compares names.
    add_notes(diagnostics_.back(), at, line.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
    add_expansion_note(diagnostics_.back(), at.line_number);
}

// The #include lines that lead to line n of the prepared program: an include
// file's text follows the echo of its directive, so the nearest earlier line
// of another file that is a directive of this one is where it was included.
std::vector<SourceLocation> ReportCollector::include_chain(int32_t line_number) {
    const int32_t start = line_number;
    std::vector<SourceLocation> chain;
    int32_t file = lines.origin(line_number).file;
    // File 0 is the program itself, which no #include leads to, so the climb ends there. The scan
    // starts one line before the report's own.
    while (file > 0 && --line_number > 0) {
        const LineOrigin origin = lines.origin(line_number);
        if (origin.file == file) {
            // The last report's chain is reused when the scan meets its line while in the same
            // file, because the rest of the way is then the same. This spares a second walk back
            // through a long include file for reports that follow each other.
            if (line_number == chain_line_ && chain_line_ > 0) {
                chain.insert(chain.end(), chain_.begin(), chain_.end());
                break;
            }
            continue;
        }
        const auto directive = std::find_if(record.includes.begin(), record.includes.end(), [&](const prep::IncludeRecord& include) {
            return include.file == file && include.directive.file == origin.file && include.directive.line == origin.line;
        });
        // A line of another file that is no directive for this one, such as text of a nested
        // include that ended earlier, is stepped over.
        if (directive == record.includes.end()) continue;
        chain.push_back(location_of(directive->directive));
        file = origin.file;
    }
    // Stored only after the loop, which still compares with the previous report's line.
    chain_line_ = start;
    chain_ = chain;
    return chain;
}

// When the place is text a #define or a library macro put there: what the name or the call expanded to.
void ReportCollector::add_expansion_note(Diagnostic& diagnostic, int32_t line_number) const {
    // Of a line made again, the uses it holds are those of the segment's physical line.
    const prep::PrepRecord* uses = &record;
    if (lines.segments_only) {
        const RebuiltLine rebuilt = rebuilt_line(line_number);
        if (!rebuilt.segment) return;
        uses = &rebuilt.segment->record;
    }
    for (const prep::DefineUse& use : uses->define_uses)
        if (same_place(use.at, diagnostic.at) && use.at.end == diagnostic.at.end) {
            // The uses may come from a rebuilt line, but their indices refer to the defines of the
            // whole run, so the definition is taken from `record`.
            const prep::DefineRecord& define = record.defines[static_cast<std::size_t>(use.define)];
            diagnostic.notes.push_back({in_quotes(define.name) + " expands to " + in_quotes(define.value), location_of(define.at), {}});
            return;
        }
    for (const prep::MacroUse& use : uses->macro_uses)
        if (same_place(use.at, diagnostic.at) && diagnostic.at.end > use.at.end) {
            // The range is that of the call, which begins with the macro's name and reaches beyond
            // it. A range that ends with the name is not taken for an expansion.
            const prep::MacroRecord& macro = record.macros[static_cast<std::size_t>(use.macro)];
            diagnostic.notes.push_back({"the call of " + in_quotes(macro.name) + " expands to " +
                                            in_quotes(without_blanks_around(prepared_line(line_number))),
                                        location_of(macro.at), {}});
            return;
        }
}

void ReportCollector::add_notes(Diagnostic& diagnostic, const SourcePosition& at, std::string_view word) const {
    // The notes below rest on the labels and open structures of the context, so a report made
    // before compiling() gets none.
    if (!context_) return;
    const ProgramRecords& records = context_->records;
    if (diagnostic.message == Message::INVALID_IDENTIFIER || diagnostic.message == Message::INVALID_LABEL) {
        std::vector<std::string_view> candidates;
        // An unknown label can only be meant as another label, so keywords are offered for
        // identifiers alone.
        if (diagnostic.message == Message::INVALID_IDENTIFIER)
            for (const Keyword& keyword : all_keywords()) candidates.push_back(keyword.word);
        for (const ProgramLabel& label : records.labels) candidates.push_back(label.name);
        std::string lowered(word);
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The suggestion serves both as the note's text and as its replacement, over the
        // diagnostic's own range; the JSON output turns that into a fixit.
        const std::string_view suggestion = closest(lowered, candidates);
        if (!suggestion.empty())
            diagnostic.notes.push_back({"did you mean '" + std::string(suggestion) + "'?", diagnostic.at,
                                        std::string(suggestion)});
    } else if (diagnostic.message == Message::LABEL_DUPLICATED) {
        // The token of a label carries its colon, which the recorded names lack: "Loop:" is looked
        // up as "loop".
        std::string name(word.substr(0, word.find(':')));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const ProgramLabel& label : records.labels)
            if (label.name == name) {
                diagnostic.notes.push_back({"'" + name + "' is first defined here", locate_word(label.source_line, name), {}});
                break;
            }
    } else if ((diagnostic.message == Message::MISSING_ENDIF ||
                diagnostic.message == Message::MISSING_WEND) &&
               !records.structure.open.empty()) {
        // The last structure opened is the innermost, whichever of the two ends is missing, so the
        // wording below follows its kind and not the message. When the report already stands on
        // that structure, a note would only repeat the place.
        const OpenStructure& innermost = records.structure.open.back();
        if (innermost.line_number == at.line_number && innermost.column == at.column) return;
        const bool is_if = innermost.kind == StructureKind::if_block;
        diagnostic.notes.push_back({std::string(is_if ? "the 'if'" : "the 'while'") + " opened here",
                                    locate_structure(innermost.line_number, innermost.column), {}});
    }
}

void ReportCollector::report_program(Severity severity, Message message, std::string_view text, ProgramPlace place) {
    if (place == ProgramPlace::end_of_program) {
        add(severity, message, text, lines.files.empty() ? SourceLocation{} : program_end_);
        return;
    }
    if (place == ProgramPlace::none || !context_) {
        // Without a context the open structures are unknown, so even a report about an unclosed
        // block falls back on the program file.
        add(severity, message, text, program_file());
        return;
    }
    const StructureKind kind = place == ProgramPlace::unclosed_if ? StructureKind::if_block : StructureKind::while_loop;
    std::vector<SourceLocation> opened;
    for (const OpenStructure& structure : context_->records.structure.open)
        if (structure.kind == kind) opened.push_back(locate_structure(structure.line_number, structure.column));
    add(severity, message, text, opened.empty() ? program_end_ : opened.front());
    for (std::size_t i = 1; i < opened.size(); ++i)
        diagnostics_.back().notes.push_back(
            {std::string(kind == StructureKind::if_block ? "an 'if'" : "a 'while'") + " still open here", opened[i], {}});
}

void ReportCollector::summary(int32_t errors, int32_t warnings) {
    summary_reached_ = true;
    // The totals given here replace the running counts, so result() returns these once the summary
    // has come. Without a summary it returns what add() counted.
    errors_ = errors;
    warnings_ = warnings;
}

void ReportCollector::report_stop(std::string_view text, const std::optional<OriginalRange>& at) {
    // The fatal severity is what result() later recognises a stopped run by; the message number
    // carries no error of its own.
    add(Severity::fatal, Message::NO_ERROR, text, at ? location_of(*at) : program_file());
}

CheckResult ReportCollector::result(const platform::Directory& directory) const {
    CheckResult result;
    // Keeps the order of lines.files, because the locations and the include symbols refer to files
    // by their index in it.
    for (const std::string& name : lines.files) result.files.push_back({name, directory.resolved_path(name)});
    result.diagnostics = diagnostics_;
    result.errors = errors_;
    result.warnings = warnings_;
    result.cancelled = cancelled_;
    result.stopped = std::any_of(diagnostics_.begin(), diagnostics_.end(),
                                 [](const Diagnostic& d) { return d.severity == Severity::fatal; });

    const auto first_label = static_cast<int32_t>(result.symbols.size());
    // Labels come first in the list, so a label's index is also its symbol's index. The uses are
    // located here and not during the run, since they are recorded by prepared line.
    result.symbols = label_symbols_;
    for (const LabelUse& use : label_uses)
        result.references.push_back({first_label + use.label, locate(use.line_number, use.begin, use.end)});

    // Taken before the defines are added, as the uses count from the first define: after 3 labels
    // it is 3, and a use of define 1 refers to symbol 4.
    const auto first_define = static_cast<int32_t>(result.symbols.size());
    for (const prep::DefineRecord& define : record.defines)
        result.symbols.push_back({SymbolKind::define, define.name, location_of(define.at), location_of(define.line),
                                  define.value, -1});
    for (const prep::DefineUse& use : record.define_uses)
        result.references.push_back({first_define + use.define, location_of(use.at)});
    const auto first_macro = static_cast<int32_t>(result.symbols.size());
    for (const prep::MacroRecord& macro : record.macros) {
        SourceLocation extent{macro.at.file, macro.at.line, 0, macro.last_column};
        // Only a macro of more than one line gets an end line; last_column then counts in that
        // line, otherwise in the macro's first.
        if (macro.last_line > macro.at.line) extent.end_line = macro.last_line;
        result.symbols.push_back(
            {SymbolKind::macro, macro.name, location_of(macro.at), extent, macro.header + "\n" + macro.body, -1});
    }
    for (const prep::MacroUse& use : record.macro_uses)
        result.references.push_back({first_macro + use.macro, location_of(use.at)});
    // Added last, so the offsets above stay valid. An include has no references; its symbol
    // carries the index of the included file, where the other kinds have -1.
    for (const prep::IncludeRecord& include : record.includes)
        result.symbols.push_back({SymbolKind::include, include.name, location_of(include.directive),
                                  location_of(include.directive), {}, include.file});
    return result;
}

}  // namespace vorn
