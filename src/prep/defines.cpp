#include "prep/defines.h"

#include <array>
#include <deque>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "prep/line_steps.h"
#include "prep/line_tracker.h"
#include "prep/pipeline_segments.h"
#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr std::string_view define_directive = "#define";
constexpr CharacterSet blanks(" \t\n");                       // around the directive word and STRING2
constexpr CharacterSet name_end(" -+(),\n\t");                 // around STRING1
constexpr CharacterSet trailing(" \t");                       // anything after STRING2
constexpr CharacterSet word_breaks(" =~-+*/&()<>,!\n\t");      // tokens that a name may replace

bool only_blanks(std::string_view text) {
    return text.find_first_not_of(" \n\t") == std::string_view::npos;
}

// Lower case, cut at the first ";" (at `comment`) which becomes the line end.
void append_without_comment(std::string& out, std::string_view piece, std::size_t comment) {
    if (comment == std::string_view::npos) {
        append_lower(out, piece);
    } else {
        append_lower(out, piece.substr(0, comment));
        out += '\n';
    }
}

struct Define {
    std::string_view name;
    std::string_view replacement;
};

// Where a line's substitutions go in the map and the record, when someone keeps them.
struct SubstitutionMarks {
    LineTracker& tracker;
    PrepRecord* record;
    std::size_t piece;  // the input piece
};

class DefineTable {
public:
    void add(Define define) {
        auto index = static_cast<std::uint16_t>(entries_.size());
        entries_.push_back(define);
        by_name_[define.name].push_back(index);
        if (!define.name.empty()) starts_name_[static_cast<unsigned char>(define.name[0])] = true;
        static_assert(max_define_text < 64, "a name's length is a bit of name_lengths_");
        name_lengths_ |= std::uint64_t{1} << define.name.size();
    }
    std::size_t size() const { return entries_.size(); }

    // A token that an entry replaces: bytes [start, end) of the text; start npos when there is none.
    struct Replaced {
        std::size_t start;
        std::size_t end;
        std::size_t entry;
    };

    // The first token of `text` that a name of the table replaces.
    Replaced first_replaced(std::string_view text) const { return next_replaced(text, 0, 0); }

    // Appends text[from, end) to `out` with each token replaced by the first
    // entry from `first` on that names it; the replacement is scanned by the
    // later entries only. The line being written began at `line_start` of
    // `out`: false as soon as it grows beyond `limit`. Given marks, `text` is
    // the input line and each replacement is marked as generated for its name.
    bool append_substituted(std::string& out, std::size_t line_start, std::size_t limit, std::string_view text,
                            std::size_t first, const SubstitutionMarks* marks = nullptr) const {
        return append_substituted_from(out, line_start, limit, text, first, marks, next_replaced(text, 0, first));
    }

    // The same from `replaced` on, the first token of the text that the entries
    // from `first` on replace, found already: the text in front of it is in `out`.
    bool append_substituted_from(std::string& out, std::size_t line_start, std::size_t limit, std::string_view text,
                                 std::size_t first, const SubstitutionMarks* marks, Replaced replaced) const {
        std::size_t copied = replaced.start == std::string_view::npos ? 0 : replaced.start;  // text before this is in `out`
        for (; replaced.start != std::string_view::npos; replaced = next_replaced(text, replaced.end, first)) {
            out.append(text, copied, replaced.start - copied);
            copied = replaced.end;
            if (marks) mark_replacement(*marks, out.size(), replaced.start, replaced.end, replaced.entry);
            if (!append_substituted(out, line_start, limit, entries_[replaced.entry].replacement, replaced.entry + 1))
                return false;
            if (marks) marks->tracker.from_piece(out.size(), marks->piece, static_cast<int32_t>(replaced.end));
            if (out.size() - line_start > limit) return false;
        }
        out.append(text, copied);
        return out.size() - line_start <= limit;
    }

private:
    // The first token from `from` on (where one begins) that an entry from
    // `first` on names. The tokens are the runs of bytes between word breaks.
    [[gnu::always_inline]] Replaced next_replaced(std::string_view text, std::size_t from, std::size_t first) const {
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        if (from == 0) from = leading_spaces(text);  // blanks, which break words
        for (const char* at = begin + from; at < end;) {
            while (at < end && word_breaks(*at)) ++at;
            if (at == end) break;
            const char* const token = at;
            while (++at < end && !word_breaks(*at)) {}
            // Most tokens differ from every name in their first character.
            if (!starts_name_[static_cast<unsigned char>(*token)]) continue;
            const std::size_t entry = find(std::string_view(token, static_cast<std::size_t>(at - token)), first);
            if (entry != entries_.size())
                return {static_cast<std::size_t>(token - begin), static_cast<std::size_t>(at - begin), entry};
        }
        return {std::string_view::npos, std::string_view::npos, 0};
    }

    static void mark_replacement(const SubstitutionMarks& marks, std::size_t at, std::size_t begin, std::size_t end,
                                 std::size_t entry) {
        const auto b = static_cast<int32_t>(begin), e = static_cast<int32_t>(end);
        marks.tracker.generated_for(at, marks.piece, b, e);
        if (marks.record)
            marks.record->define_uses.push_back({static_cast<int32_t>(entry), marks.tracker.original(marks.piece, b, e)});
    }

    // The first entry from `first` on that names `token`, which begins with a name's first character.
    std::size_t find(std::string_view token, std::size_t first) const {
        // Most such tokens differ from every name in their length.
        if (token.size() >= 64 || !(name_lengths_ >> token.size() & 1)) return entries_.size();
        auto found = by_name_.find(token);
        if (found != by_name_.end())
            for (std::uint16_t index : found->second)
                if (index >= first) return index;
        return entries_.size();
    }

    std::vector<Define> entries_;
    // Names are short: compared here rather than by a call.
    struct SameName {
        bool operator()(std::string_view a, std::string_view b) const {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i]) return false;
            return true;
        }
    };
    std::unordered_map<std::string_view, std::vector<std::uint16_t>, std::hash<std::string_view>, SameName> by_name_;
    std::array<bool, 256> starts_name_{};
    std::uint64_t name_lengths_ = 0;  // bit n: a name of n characters
};

class DefinePass {
public:
    // Given `segments`, a definition's place is that of the piece in the line they handed on last.
    DefinePass(std::string_view source_name, const FatalStop& stop, LineMap* lines, PrepRecord* record,
               const PipelineSegments* segments = nullptr)
        : source_name_(source_name), stop_(stop), lines_(lines), tracker_(lines), record_(record),
          segments_(segments) {
        lowered_.reserve(piece_length + 1);
    }

    // Each piece of the input (the joined pieces of a long line as one) is
    // lower-cased and cut at its comment as it is used: the lowered text ends
    // where the input did, or at the line end that replaces the comment, which
    // takes the rest of the line with it. The scratch file is created first, as
    // the pass works through it.
    std::string run(std::string_view text) {
        stop_.create_scratch_file(text);
        const std::size_t section_end = check_section(text);
        std::string out;
        out.reserve(2 * text.size());  // a replacement may be longer than its name; untouched room costs nothing
        tracker_.follow(out);
        JoinedPieceReader pieces(text.substr(0, section_end));
        std::string_view piece;
        std::size_t index = 0;
        for (; pieces.next(piece); index += pieces.pieces()) take_section_piece(piece, index, out);
        if (lines_ && lines_->segments_only && index < lines_->piece_segments.size())
            lines_->first_substituted_segment = lines_->piece_segments.at(static_cast<uint32_t>(index));
        JoinedPieceReader program(text.substr(section_end));
        for (; program.next(piece); index += program.pieces()) substitute_piece(piece, piece.find(';'), index, program.pieces(), out);
        tracker_.finish(out);
        return out;
    }

    // The pass over text of the program with the definitions a run found:
    // inside the define section, where it copies the lines that define, or after it.
    std::string run_again(std::string_view text, std::span<const DefineRecord> defines, bool in_section) {
        for (const DefineRecord& define : defines) table_.add(Define{define.name, define.value});
        std::string out;
        tracker_.follow(out);
        JoinedPieceReader pieces(text);
        std::string_view piece;
        for (std::size_t index = 0; pieces.next(piece); index += pieces.pieces()) {
            if (in_section)
                take_section_piece(piece, index, out, false);
            else
                substitute_piece(piece, piece.find(';'), index, pieces.pieces(), out);
        }
        tracker_.finish(out);
        return out;
    }

    // A piece of the define section: a "#define" line is taken into the table
    // (unless `into_table` is false) and written lower case, without its
    // comment; any other line is dropped.
    void take_section_piece(std::string_view piece, std::size_t index, std::string& out, bool into_table = true) {
        lowered_.clear();
        append_without_comment(lowered_, piece, piece.find(';'));
        if (!contains(lowered_, define_directive)) return;
        const std::string_view lowered = section_.emplace_back(lowered_);
        if (into_table) collect(lowered, index);
        tracker_.from_piece(out.size(), index);
        out += lowered;
    }

    // A piece of the program after the define section, of `piece_count`
    // pieces, written lower case at the end of `out` with its names replaced;
    // only a line holding a name is written again, from a copy. `before`: what
    // the pass has written in front of it.
    // `comment`: where its first ";" stands, if anywhere.
    void substitute_piece(std::string_view piece, std::size_t comment, std::size_t index, std::size_t piece_count,
                          std::string& out, WrittenBefore before = {}) {
        tracker_.from_piece(out.size(), index);
        const std::size_t line_start = out.size();
        const std::size_t written = before.size(out);
        append_without_comment(out, piece, comment);
        if (table_.size() == 0) return;
        std::string_view line(out.data() + line_start, out.size() - line_start);
        // Of a line that holds a name, only what follows the name's place is written again.
        if (const auto replaced = table_.first_replaced(line); replaced.start != std::string_view::npos) {
            lowered_.assign(line);
            line = lowered_;
            out.resize(line_start + replaced.start);
            const SubstitutionMarks marks{tracker_, record_ && record_->uses ? record_ : nullptr, index};
            // A line read as one piece must stay one; the joined pieces of a
            // longer line grow as far as the program may.
            const bool one_piece = piece_count == 1;
            const std::size_t limit = one_piece ? piece_length : stop_.size_limit() - std::min(written, stop_.size_limit());
            if (!table_.append_substituted_from(out, line_start, limit, lowered_, 0,
                                                tracker_.tracking() ? &marks : nullptr, replaced)) {
                const std::string what = one_piece ? "Line longer than 255 characters after #define substitution"
                                                   : *stop_.beyond_size_limit(written + limit + 1, "#define substitution");
                stop_.deleting_files({"\n" + as_line(lowered_) + "ERROR: " + what + ".\n", what});
            }
        }
        if (before.size(out) <= stop_.size_limit()) return;
        const std::string too_large = *stop_.beyond_size_limit(before.size(out), "#define substitution");
        stop_.deleting_files({"\n" + as_line(line) + "ERROR: " + too_large + ".\n", too_large});
    }

    // Whether a piece's code, before its comment, holds the directive, in any case.
    static bool holds_directive(std::string_view code) {
        return find_ignoring_case(code, define_directive) != std::string_view::npos;
    }

    // The message of a "#define" line that follows program text.
    [[noreturn]] void fail_outside_section(std::string_view piece) const {
        const std::string first = "All #define statements must be together at the top of the";
        const std::string second = ".HLL file (" + std::string(source_name_) + ") specified on the command line";
        stop_.deleting_files({std::string(piece) + "\nERROR: " + first + "\n       " + second + ".\n",
                              first + " " + second});
    }

private:
    // The offset just after the last "#define" line; ends the run at a "#define"
    // line that follows program text. A directive counts in any case, before the
    // line's comment.
    std::size_t check_section(std::string_view text) const {
        bool in_section = true;
        std::size_t section_end = 0;
        JoinedPieceReader pieces(text);
        std::string_view piece;
        while (pieces.next(piece)) {
            const std::string_view code = piece.substr(0, piece.find(';'));
            if (holds_directive(code)) {
                if (!in_section) fail_outside_section(piece);
                section_end = pieces.position();
            } else if (!only_blanks(code)) {
                in_section = false;
            }
        }
        return section_end;
    }

    // Takes "#define STRING1 STRING2" apart into the table.
    void collect(std::string_view piece, std::size_t index) {
        std::size_t position = 0;
        auto word = take_token(piece, position, blanks);
        bool legal = word && *word == define_directive;
        std::optional<std::string_view> name;
        if (legal) {
            name = take_token(piece, position, name_end);
            legal = name.has_value();
        }
        if (legal) {
            check_length(*name, piece);
            auto replacement = take_token(piece, position, blanks);
            if (replacement) {
                check_length(*replacement, piece);
                if (take_token(piece, position, trailing)) legal = false;
            } else {
                legal = false;
            }
            if (table_.size() == max_defines)
                stop_.deleting_files({"ERROR: Too many #define statements.\n"
                                      "       Only 512 #define statements are allowed.\n",
                                      "Too many #define statements"});
            if (legal) {
                table_.add(Define{*name, *replacement});
                if (record_) record_define(piece, index, *name, *replacement);
            }
        }
        if (!legal)
            stop_.deleting_files({"\n" + std::string(piece) + "ERROR: Illegal #define statement\n" +
                                      "       All #define statements should have the\n" +
                                      "         following format:\n\n" + "       #define STRING1 STRING2\n\n" +
                                      "       where STRING2 will replace all instances of\n" +
                                      "       STRING1 in the VORN file before it is compiled\n",
                                  "Illegal #define statement"});
    }

    void record_define(std::string_view piece, std::size_t index, std::string_view name, std::string_view value) {
        const auto begin = static_cast<int32_t>(name.data() - piece.data());
        const auto line_end = static_cast<int32_t>(piece.find_last_not_of(" \t\n") + 1);
        record_->defines.push_back({std::string(name), std::string(value),
                                    original(index, begin, begin + static_cast<int32_t>(name.size())),
                                    original(index, 0, line_end)});
    }

    OriginalRange original(std::size_t index, int32_t begin, int32_t end) const {
        return segments_ ? segments_->original(index, begin, end) : tracker_.original(index, begin, end);
    }

    void check_length(std::string_view text, std::string_view piece) const {
        if (text.size() > max_define_text)
            stop_.deleting_files({"\n" + std::string(piece) + "ERROR: Too many characters in #define string.\n",
                                  "Too many characters in #define string"});
    }

    std::string_view source_name_;
    const FatalStop& stop_;
    LineMap* lines_;
    std::deque<std::string> section_;  // the "#define" lines lower case, comments cut; the table's texts point into them
    std::string lowered_;               // a piece being lowered, or a line being substituted
    DefineTable table_;
    LineTracker tracker_;
    PrepRecord* record_;
    const PipelineSegments* segments_;
};

// The define section ends at its last "#define" line, which only a later line
// can tell: lines whose code is blank wait after a "#define" until a line of
// program text shows them to be program (they are then written) or another
// "#define" shows them to be part of the section (they are dropped).
class DefineLines final : public DefineStep {
public:
    DefineLines(std::string_view source_name, const FatalStop& stop, PrepRecord* record, PipelineSegments* segments)
        : pass_(source_name, stop, nullptr, record, segments), segments_(segments) {}

    bool take_line(std::string_view line, bool one_piece, std::string& out) override {
        if (one_piece) return take_piece(line, 1, 0, out);
        JoinedPieceReader pieces(line);
        std::string_view piece;
        while (pieces.next(piece))
            take_piece(piece, pieces.pieces(), static_cast<std::size_t>(piece.data() - line.data()) / piece_length, out);
        return false;
    }

    void finish(std::string& out) override {
        if (in_section_ && !waiting_.empty() && segments_) segments_->section_ends_before(waiting_.front().segment);
        for (const Waiting& waiting : waiting_) {
            const std::size_t start = out.size();
            substitute(waiting.piece, waiting.piece.find(';'), waiting.piece_count, out);
            if (segments_) segments_->defined(std::string_view(out).substr(start), {&waiting.segment, 1});
        }
        waiting_.clear();
    }

private:
    struct Waiting {
        std::string piece;
        std::size_t piece_count;
        uint32_t segment;  // when the pieces' segments are followed
    };

    // `piece`: the joined pieces from piece `first_piece` of the line on.
    // True when the piece wrote a single piece (or nothing): a piece read as
    // one stays one, only the lines waiting before it add their own.
    bool take_piece(std::string_view piece, std::size_t piece_count, std::size_t first_piece, std::string& out) {
        const std::size_t comment = piece.find(';');
        const std::string_view code(piece.data(), std::min(comment, piece.size()));
        const std::size_t start = out.size();
        if (in_section_) {
            if (DefinePass::holds_directive(code)) {
                waiting_.clear();
                pass_.take_section_piece(piece, first_piece, out);
                written_ += out.size() - start;
                wrote(out, start, first_piece, piece_count);
                return true;
            }
            if (only_blanks(code)) {
                waiting_.push_back({std::string(piece), piece_count, segments_ ? segments_->line_segments(first_piece)[0] : 0});
                return true;
            }
            if (segments_)
                segments_->section_ends_before(waiting_.empty() ? segments_->line_segments(first_piece)[0]
                                                                : waiting_.front().segment);
            in_section_ = false;
            const bool none_waiting = waiting_.empty();
            finish(out);
            const std::size_t substituted = out.size();
            substitute(piece, comment, piece_count, out);
            wrote(out, substituted, first_piece, piece_count);
            return none_waiting;
        }
        if (code.find('#') != std::string_view::npos && DefinePass::holds_directive(code))
            pass_.fail_outside_section(piece);
        substitute(piece, comment, piece_count, out);
        wrote(out, start, first_piece, piece_count);
        return true;
    }

    void substitute(std::string_view piece, std::size_t comment, std::size_t piece_count, std::string& out) {
        const std::size_t start = out.size();
        pass_.substitute_piece(piece, comment, 0, piece_count, out, {written_, start});
        written_ += out.size() - start;
    }

    // The pass wrote out[start, end) for `piece_count` pieces of the line from `first_piece` on.
    void wrote(const std::string& out, std::size_t start, std::size_t first_piece, std::size_t piece_count) {
        if (segments_)
            segments_->defined(std::string_view(out).substr(start),
                               segments_->line_segments(first_piece).first(piece_count));
    }

    DefinePass pass_;
    bool in_section_ = true;  // no line of program text yet
    PipelineSegments* segments_;
    std::vector<Waiting> waiting_;  // blank pieces
    std::size_t written_ = 0;  // what the pass has written in all
};

}  // namespace

std::string substitute_defines(std::string_view text, std::string_view source_name, const FatalStop& stop,
                               LineMap* lines, PrepRecord* record) {
    return DefinePass(source_name, stop, lines, record).run(text);
}

std::unique_ptr<DefineStep> define_step(std::string_view source_name, const FatalStop& stop, PrepRecord* record,
                                        PipelineSegments* segments) {
    return std::make_unique<DefineLines>(source_name, stop, record, segments);
}

std::string substitute_defines_again(std::string_view text, std::span<const DefineRecord> defines, bool in_section,
                                    const FatalStop& stop, LineMap& lines, PrepRecord& record) {
    return DefinePass({}, stop, &lines, &record).run_again(text, defines, in_section);
}

}  // namespace vorn::prep
