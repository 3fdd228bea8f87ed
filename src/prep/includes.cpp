#include "prep/includes.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "prep/line_tracker.h"
#include "prep/pipeline_segments.h"
#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr std::string_view include_directive = "#include";

constexpr const char* runaway_text = "Too many #include expansions (more than 10000 files or 256 MB)";

// What standard error says of an include refused, besides the log's message.
std::string include_refusal(std::string_view name, std::string_view why) {
    return "vornc: cannot include " + std::string(name) + ": " + std::string(why) + "\n";
}

// Where a piece (or the joined pieces of a long line) comes from: for the
// message of a directive that cannot be parsed, and for the line map.
struct Origin {
    int main_line;                 // (first) piece number in the main source, 0 inside an include file
    std::string_view include_name; // the include file being read
    LineOrigin line;               // its file and physical line
    int32_t column;                // where the piece begins in its physical line
};

struct IncludeFile {
    std::string text;
    int32_t file_index = 0;  // in the line map's files
};

// Physical lines of a file read in pieces: a piece cut at 255 characters
// belongs to the same line as the piece after it, which goes on at its column.
// Joined pieces count as one.
class PhysicalLines {
public:
    explicit PhysicalLines(int32_t first_line = 1) : line_(first_line) {}

    // The line and the column of the piece's first byte.
    std::pair<int32_t, int32_t> next(std::string_view piece) {
        const std::pair<int32_t, int32_t> place{line_, column_};
        if (piece.ends_with('\n')) {
            ++line_;
            column_ = 0;
        } else {
            column_ += static_cast<int32_t>(piece.size());
        }
        return place;
    }

private:
    int32_t line_ = 1;
    int32_t column_ = 0;
};

class IncludeExpander {
public:
    // Given `next`, hands each line written on to it instead of keeping the
    // text, and keeps of the line map only the files and, given `segments`,
    // where the text continues from; `expand_files` false: every directive is
    // echoed, and no file's text follows it.
    IncludeExpander(const platform::Directory& directory, const FatalStop& stop, LineMap* lines, PrepRecord* record,
                    LineConsumer* next = nullptr, bool expand_files = true, PipelineSegments* segments = nullptr)
        : directory_(directory), stop_(stop), lines_(lines), record_(record), tracker_(next ? nullptr : lines),
          segments_(segments), out_(next), expand_files_(expand_files) {
        tracker_.follow(out_.text());
    }

    void reserve(std::size_t size) { out_.text().reserve(size); }

    // Whole lines of the main source, in order; the source's last line may lack its line end.
    void expand_main(std::string_view source_lines) {
        JoinedPieceReader pieces(source_lines);
        std::string_view piece;
        for (; pieces.next(piece); main_line_ += static_cast<int>(pieces.pieces())) {
            const auto [physical_line, column] = main_physical_.next(piece);
            expand_piece(piece, Origin{main_line_, {}, {0, physical_line}, column}, 0);
        }
    }

    // One physical line of a file, as expand_main or expand_file reads it.
    void expand_line(std::string_view physical_line, LineOrigin origin) {
        JoinedPieceReader pieces(physical_line);
        PhysicalLines physical(origin.line);
        std::string_view piece;
        while (pieces.next(piece)) {
            const auto [physical_line_number, column] = physical.next(piece);
            expand_piece(piece, Origin{0, {}, {origin.file, physical_line_number}, column}, 0);
        }
    }

    // After the last line of the main source.
    void finish() {
        tracker_.finish(out_.text());
        out_.finish();
    }

    std::string take_output() { return std::move(out_.text()); }

private:
    // Copies one piece, expanding each directive in it, in order. A directive
    // after a ";" is part of the comment, which runs to the end of the line.
    void expand_piece(std::string_view piece, const Origin& origin, int depth) {
        std::size_t cursor = 0;
        while (cursor < piece.size()) {
            // again after each included file
            mark_from(origin.line, origin.column + static_cast<int32_t>(cursor));
            std::string_view rest = piece.substr(cursor);
            const std::size_t directive =
                contains(rest, "#") ? find_ignoring_case(rest, include_directive) : rest.npos;
            if (directive == std::string_view::npos || rest.find(';') < directive) {
                out_.append(rest);
                return;
            }
            if (directive > 0) {
                out_.append(rest.substr(0, directive));
                out_.append("\n");
            }
            std::size_t open = rest.find('"', directive + include_directive.size());
            std::size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
            if (close == std::string_view::npos) fail_directive(piece, cursor + directive, origin);

            const int32_t directive_column = origin.column + static_cast<int32_t>(cursor + directive);
            mark_from(origin.line, directive_column);
            out_.append(rest.substr(directive, close + 1 - directive));  // the echo
            out_.append("\n");
            const std::string_view name = rest.substr(open + 1, close - open - 1);
            const OriginalRange directive_range{origin.line.file, origin.line.line, directive_column,
                                                directive_column + static_cast<int32_t>(close + 1 - directive)};
            if (record_) record_->includes.push_back({std::string(name), directive_range, -1});
            if (++expansions_ > max_include_expansions)
                fail_directive(piece, cursor + directive, origin, runaway_text,
                               include_refusal(name, "more than " + std::to_string(max_include_expansions) +
                                                         " include files expanded in all"));
            if (expand_files_ && (out_.size() > stop_.size_limit() || !expand_file(name, directive_range, depth + 1)))
                fail_directive(piece, cursor + directive, origin, runaway_text,
                               include_refusal(name, "the program with its include files is larger than " +
                                                         std::to_string(stop_.size_limit() >> 20) + " MB"));
            cursor += close + 1;
        }
    }

    // From the end of the text on, it copies `line` from byte `column` of it on.
    void mark_from(LineOrigin line, int32_t column) {
        tracker_.from(out_.size(), line, column);
        if (segments_) segments_->include_from(out_.size(), line, column);
    }

    // `directive`: where the directive naming the file stands. False, having
    // expanded nothing, when the file's text would take the program beyond the
    // size limit; of a file larger than that, no more is read than the limit needs.
    bool expand_file(std::string_view name, const OriginalRange& directive, int depth) {
        std::string refusal;  // why the file is not included, for standard error
        const IncludeFile* file = nullptr;
        if (depth > max_include_depth) {
            refusal = "included more than " + std::to_string(max_include_depth) + " levels deep";
        } else if (name.size() > max_include_name_length) {
            refusal = "name longer than " + std::to_string(max_include_name_length) + " characters";
        } else if (name.find('\0') != std::string_view::npos) {
            refusal = "name holds a zero byte";
        } else {
            const std::size_t room = stop_.size_limit() - out_.size();
            const Read read = read_file(name, room);
            if (read.beyond_room) return false;
            if (!(file = read.file)) refusal = directory_.why_unreadable(name);
        }
        if (!file) {
            const std::string what = "Unable to open INCLUDE FILE " + std::string(name);
            stop_.leaving({"\n ERROR: " + what + "! \n\n", what, directive}, out_.text(), std::nullopt,
                          refusal.empty() ? "" : include_refusal(name, refusal));
        }
        if (record_) record_->includes.back().file = file->file_index;
        JoinedPieceReader pieces(file->text);
        PhysicalLines physical;
        std::string_view piece;
        while (pieces.next(piece)) {
            const auto [physical_line, column] = physical.next(piece);
            expand_piece(piece, Origin{0, name, {file->file_index, physical_line}, column}, depth);
        }
        return true;
    }

    struct Read {
        const IncludeFile* file = nullptr;  // none when it cannot be read or holds more than the room
        bool beyond_room = false;
    };

    // The file, read once per run however often it is included, and no further
    // than `room` bytes of text show it to be too large.
    Read read_file(std::string_view name, std::size_t room) {
        std::string key(name);
        auto found = files_.find(key);
        if (found == files_.end()) {
            const auto located = directory_.locate(name);
            auto text = located ? directory_.read_located_up_to(*located, room) : std::nullopt;
            if (!text) return {};
            if (text->larger_than_limit) return {nullptr, true};
            IncludeFile file{std::move(text->text)};
            if (lines_) {
                file.file_index = static_cast<int32_t>(lines_->files.size());
                lines_->files.push_back(directory_.display_name_of_located(*located));
            }
            found = files_.emplace(std::move(key), std::move(file)).first;
        }
        if (found->second.text.size() > room) return {nullptr, true};
        return {&found->second};
    }

    // The message shows the piece that holds the directive, and in the main
    // source its number, as the pieces of a long line are counted; `complaint`:
    // what standard error says besides the log's message.
    [[noreturn]] void fail_directive(std::string_view piece, std::size_t directive, const Origin& origin,
                                     std::string_view reason = "Unable to do #include", std::string complaint = {}) {
        const std::size_t cut = directive / piece_length;
        std::string what;
        std::string log_end;
        if (origin.main_line > 0) {
            char number[32];
            std::snprintf(number, sizeof number, "%03d", origin.main_line + static_cast<int>(cut));
            what = "Fatal Error line " + std::string(number) + ".  " + std::string(reason);
            log_end = "\n\n";
        } else {
            what = "Fatal Error in " + std::string(origin.include_name) + ". " + std::string(reason);
            log_end = " \n\n";
        }
        stop_.leaving({" \n " + std::string(piece.substr(cut * piece_length, piece_length)) + "\n ERROR: " + what +
                           log_end,
                       what},
                      out_.text(), std::nullopt, std::move(complaint));
    }

    const platform::Directory& directory_;
    const FatalStop& stop_;
    LineMap* lines_;
    PrepRecord* record_;
    LineTracker tracker_;
    PipelineSegments* segments_;
    IncludeOutput out_;
    int main_line_ = 1;             // the number of the main source's next piece
    PhysicalLines main_physical_;   // of the main source
    std::unordered_map<std::string, IncludeFile> files_;
    int expansions_ = 0;  // include files expanded so far
    bool expand_files_;
};

class IncludeLines final : public IncludeStep {
public:
    IncludeLines(const platform::Directory& directory, const FatalStop& stop, LineConsumer& next, LineMap* lines,
                 PrepRecord* record, PipelineSegments* segments)
        : expander_(directory, stop, lines, record, &next, true, segments) {}

    void take_lines(std::string_view source_lines) override { expander_.expand_main(source_lines); }
    void finish() override { expander_.finish(); }

private:
    IncludeExpander expander_;
};

}  // namespace

std::string expand_includes(std::string_view source_text, const platform::Directory& directory,
                            const FatalStop& stop, LineMap* lines, PrepRecord* record) {
    // Included text lengthens the program; room that stays untouched costs nothing.
    IncludeExpander expander(directory, stop, lines, record);
    expander.reserve(2 * source_text.size());
    expander.expand_main(source_text);
    expander.finish();
    return expander.take_output();
}

std::unique_ptr<IncludeStep> include_step(const platform::Directory& directory, const FatalStop& stop,
                                          LineConsumer& next, LineMap* lines, PrepRecord* record,
                                          PipelineSegments* segments) {
    return std::make_unique<IncludeLines>(directory, stop, next, lines, record, segments);
}

std::string echo_includes(std::string_view physical_line, LineOrigin origin, const platform::Directory& directory,
                          const FatalStop& stop, LineMap& lines, PrepRecord& record) {
    IncludeExpander expander(directory, stop, &lines, &record, nullptr, false);
    expander.expand_line(physical_line, origin);
    expander.finish();
    return expander.take_output();
}

}  // namespace vorn::prep
