#include "prep/flatten.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "prep/line_steps.h"
#include "prep/line_tracker.h"
#include "prep/pieces.h"
#include "prep/split_expression.h"

namespace vorn::prep {
namespace {

// Lines that hold these letters anywhere (conditions and waits) are left alone.
constexpr std::array<std::string_view, 3> excluding_words{"if", "while", "wait"};

constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// 1 for each byte that a statement keeps as it is split, 0 for a blank.
constexpr auto kept_bytes = [] {
    std::array<std::uint8_t, 256> kept{};
    for (int c = 0; c < 256; ++c) kept[static_cast<std::size_t>(c)] = !is_blank(static_cast<char>(c));
    return kept;
}();

}  // namespace

// What a byte may begin: what counts as an operation (the patterns but "=",
// and "table_"), a word that leaves the line alone.
constexpr std::uint8_t begins_operation = 1;
constexpr std::uint8_t begins_excluding_word = 2;
constexpr auto byte_roles = [] {
    std::array<std::uint8_t, 256> roles{};
    for (const Pattern& pattern : pattern_table)
        if (pattern.kind != OperationKind::assign) roles[static_cast<unsigned char>(pattern.text[0])] |= begins_operation;
    roles[static_cast<unsigned char>(table_prefix[0])] |= begins_operation;
    for (std::string_view word : excluding_words) roles[static_cast<unsigned char>(word[0])] |= begins_excluding_word;
    return roles;
}();

// Its parentheses are checked as it is split. One look at each byte finds
// the operations and the words that leave the line alone.
bool needs_flattening(std::string_view piece) {
    if (!contains(piece, "=")) return false;
    int count = 0;
    for (std::size_t position = leading_spaces(piece); position < piece.size(); ++position) {
        const std::uint8_t role = byte_roles[static_cast<unsigned char>(piece[position])];
        if (role == 0) continue;  // most bytes
        const std::string_view rest(piece.data() + position, piece.size() - position);
        if (role & begins_excluding_word)
            for (std::string_view word : excluding_words)
                if (rest.starts_with(word)) return false;
        if (!(role & begins_operation) || count == 2) continue;
        const Pattern* pattern = pattern_at(piece, position);
        if ((pattern && pattern->kind != OperationKind::assign) || rest.starts_with(table_prefix)) ++count;
    }
    return count == 2;
}

namespace {

// A short text of a statement, kept in a table.
struct StatementText {
    std::array<char, 9> bytes{};
    std::size_t size = 0;

    constexpr void add(std::string_view text) {
        for (char c : text) bytes[size++] = c;
    }
    constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// How a statement writes each operation, by kind, in front of its right
// operand: a function's name and "(", a sign or the complement alone, any
// other operator between blanks.
constexpr auto operator_texts = [] {
    std::array<StatementText, static_cast<std::size_t>(OperationKind::minus_sign) + 1> texts{};
    for (const Pattern& pattern : pattern_table) {
        StatementText& text = texts[static_cast<std::size_t>(pattern.kind)];
        const bool between_blanks = !is_function(pattern.kind) && pattern.kind != OperationKind::complement;
        if (between_blanks) text.add(" ");
        text.add(pattern.text);
        text.add(is_function(pattern.kind) ? "(" : between_blanks ? " " : "");
    }
    texts[static_cast<std::size_t>(OperationKind::plus_sign)].add("+");
    texts[static_cast<std::size_t>(OperationKind::minus_sign)].add("-");
    return texts;
}();

std::string_view operator_text(OperationKind kind) { return operator_texts[static_cast<std::size_t>(kind)].view(); }

// The temporaries' statements: "var121 = " to "var128 = "; the first six bytes name the temporary.
constexpr std::size_t temporary_name_length = 6;
constexpr auto temporary_assignments = [] {
    std::array<StatementText, temporary_count> texts{};
    for (int k = 0; k < temporary_count; ++k) {
        const int number = first_temporary + k;
        StatementText& text = texts[static_cast<std::size_t>(k)];
        text.add("var");
        for (int unit = 100; unit > 0; unit /= 10) text.add(std::string_view(&"0123456789"[number / unit % 10], 1));
        text.add(" = ");
    }
    return texts;
}();
static_assert(first_temporary >= 100 && first_temporary + temporary_count <= 1000, "three digits name a temporary");

// What a statement's line holds beyond the piece's indentation and the bytes
// of its statement without blanks, of which its two operands are parts: a
// temporary's assignment, two temporaries standing for operands, an operator
// or a function's name and parentheses, the parentheses of a table element's
// index, the line end.
constexpr std::size_t statement_margin = 64;
static_assert(statement_margin >= StatementText{}.bytes.size() + 2 * temporary_name_length +
                                       StatementText{}.bytes.size() + 1 + 2 * 2 + 1);

// A statement written as a line of the output: where the line starts, where
// its text (after the indentation) starts and ends, and, when the line map is
// kept, the origin of each byte of the text: its column in the source piece,
// or -1 for text the flattening made up.
struct Statement {
    std::size_t line_start = 0;
    std::size_t text_start = 0;
    std::size_t text_end = 0;
    std::vector<int32_t> origins;
};

LineMap flattened_statement_map(const LineMap& before_flattening, std::string_view statement, uint32_t piece);

class Flattener {
public:
    // The pass: `lines`, when given, learns which statements it flattened.
    Flattener(std::string_view text, const FatalStop& stop, LineMap* lines)
        : text_(text), stop_(&stop), flattened_(lines), tracker_(nullptr) {}

    Flattener(const Flattener&) = delete;  // it writes to its own text
    Flattener& operator=(const Flattener&) = delete;

    // One statement flattened again, its bytes tracked against the map of the text before flattening.
    Flattener(std::string_view statement, const LineMap& before_flattening, LineMap& statement_lines)
        : text_(statement), stop_(nullptr), flattened_(nullptr), tracker_(before_flattening, statement_lines) {}

    // The second form's work: the map of the lines the statement, piece `piece` (from 0) and on, became.
    void track_again(std::size_t piece) {
        flatten_piece(text_, piece, text_.size() <= piece_length ? 1 : 2);
        tracker_.finish(*out_);
    }

    std::string run() {
        out_->reserve(2 * text_.size());  // flattening lengthens the text; untouched room costs nothing
        JoinedPieceReader pieces(text_);
        std::string_view piece;
        // The pieces left as they are since `unchanged_from` are copied in one go
        // before the next flattened one and at the end.
        std::size_t unchanged_from = 0;
        for (std::size_t index = 0; pieces.next(piece); index += pieces.pieces()) {
            if (!needs_flattening(piece)) continue;
            const std::size_t piece_start = pieces.position() - piece.size();
            out_->append(text_, unchanged_from, piece_start - unchanged_from);
            unchanged_from = pieces.position();
            flatten_piece(piece, index, pieces.pieces());
        }
        out_->append(text_, unchanged_from);
        if (flattened_ && flattened_->segments_only) {
            add_segments(flattened_->piece_count(), 0, 0);
            flattened_->piece_segments = std::move(segments_);
        } else if (flattened_) {
            flattened_->flatten_again = &flattened_statement_map;
        }
        return std::move(*out_);
    }

    // The pass as a step of the passes run together: flattens one piece of
    // `piece_count` pieces at the end of `out`.
    void flatten_into(std::string& out, std::string_view piece, std::size_t piece_count, WrittenBefore before) {
        out_ = &out;
        before_ = before;
        flatten_piece(piece, 0, piece_count);
    }

private:
    // A statement read as one piece makes lines of one piece each; the joined
    // pieces of a longer line make lines of any length. The statements are
    // written as they are generated, and checked once all are.
    void flatten_piece(std::string_view piece, std::size_t index, std::size_t piece_count) {
        const bool one_piece = piece_count == 1;
        const std::size_t out_start = out_->size();
        piece_ = piece;
        piece_out_start_ = out_start;
        stripped_columns_.clear();
        if (stripped_buffer_.size() < piece.size()) stripped_buffer_.resize(piece.size());  // only ever grows
        std::size_t kept = 0;
        char* const stripped = stripped_buffer_.data();
        for (const char c : piece) {  // without branches on the bytes
            stripped[kept] = c;
            kept += kept_bytes[static_cast<unsigned char>(c)];
        }
        stripped_ = std::string_view(stripped, kept);
        if (tracker_.tracking())
            for (std::size_t i = 0; i < piece.size(); ++i)
                if (!is_blank(piece[i])) stripped_columns_.push_back(static_cast<int32_t>(i));
        // Splitting unbalanced text would silently compute something else than was
        // written; left as it is, the line draws the assignment compiler's error instead.
        if (!find_matches(stripped_, found_)) {
            *out_ += piece;
            return;
        }
        Split split;
        if (!split_range(stripped_, found_, 0, stripped_.size(), split)) {  // cannot happen: the piece holds "="
            *out_ += piece;
            return;
        }
        std::size_t indented = leading_spaces(piece);
        while (indented < piece.size() && (piece[indented] == ' ' || piece[indented] == '\t')) ++indented;
        indentation_ = std::string_view(piece.data(), indented);
        statement_room_ = indentation_.size() + stripped_.size() + statement_margin;
        lines_used_ = 0;
        flatten_operation(split);
        out_->append(lines_.data(), lines_used_);

        const auto [begin, end] = tracker_.tracking() ? statement_span(piece) : std::pair<int32_t, int32_t>{};
        for (std::size_t i = 0; i < used_statements_; ++i) {
            const Statement& statement = statements_[i];
            if (one_piece && indentation_.size() + (statement.text_end - statement.text_start) + 1 > piece_length) {
                out_->resize(statement.line_start);  // the lines before it stand flattened
                fail("Line longer than 255 characters after flattening");
            }
            tracker_.from_piece(statement.line_start, index);
            if (tracker_.tracking()) {
                // bytes copied from the source piece; the made-up text stands for the whole statement
                tracker_.from_bytes(statement.text_start, index, statement.origins, begin, end);
                tracker_.generated_for(statement.text_end, index, begin, end);
            }
        }
        if (stop_ && before_.size(*out_) > stop_->size_limit())
            fail(*stop_->beyond_size_limit(before_.size(*out_), "flattening"));
        if (flattened_) record_flattened(piece, index, piece_count, out_start);
        used_statements_ = 0;
        taken_.fill(false);
    }

    void record_flattened(std::string_view piece, std::size_t index, std::size_t piece_count, std::size_t out_start) {
        PieceReader lines(std::string_view(*out_).substr(out_start));
        std::string_view line;
        uint32_t line_count = 0;
        while (lines.next(line)) ++line_count;
        if (flattened_->segments_only) {
            add_segments(index, piece_count, line_count);
            return;
        }
        const auto first_line = static_cast<std::ptrdiff_t>(index) + added_lines_ + 1;
        flattened_->add_flattened({static_cast<uint32_t>(first_line), line_count, static_cast<uint32_t>(index),
                                   static_cast<uint32_t>(piece_count), 0, 0},
                                  piece);
        added_lines_ += static_cast<std::ptrdiff_t>(line_count) - static_cast<std::ptrdiff_t>(piece_count);
    }

    // In a map of segments only: every piece in front of piece `index` that is
    // not yet placed stands as one line; then the `line_count` lines of the
    // `piece_count` pieces from `index` on, of the segment of the first.
    void add_segments(std::size_t index, std::size_t piece_count, uint32_t line_count) {
        const PieceSegments& before = flattened_->piece_segments;
        for (; next_piece_ < index; ++next_piece_) segments_.push(before.at(static_cast<uint32_t>(next_piece_)));
        if (piece_count == 0) return;
        const uint32_t segment = before.at(static_cast<uint32_t>(index));
        for (uint32_t line = 0; line < line_count; ++line) segments_.push(segment);
        next_piece_ = index + piece_count;
    }

    // Flattens the operands depth first, the left before the right, then
    // generates the statement of the operation itself.
    OperandText flatten_operation(Split& split) {
        if (!split.operation.unary && split.left.operand_class == OperandClass::compound)
            split.left = flatten_operand(split.left);
        if (split.right.operand_class == OperandClass::compound)
            split.right = flatten_operand(split.right);
        return generate_statement(split.operation, split.left, split.right);
    }

    OperandText flatten_operand(const OperandText& operand) {
        Split inner;
        // cannot fail: a compound operand holds a match
        if (!split_range(stripped_, found_, operand.from, operand.to, inner))
            return OperandText{stripped_.substr(operand.from, operand.to - operand.from),
                               OperandClass::plain, -1, operand.from, operand.to};
        return flatten_operation(inner);
    }

    // Appends made-up text to the statement being written.
    void put(std::string_view text) {
        write(text);
        if (tracker_.tracking()) put_origins(text, nullptr);
    }

    void write(std::string_view text) {
        std::memcpy(lines_.data() + lines_used_, text.data(), text.size());
        lines_used_ += text.size();
    }

    // Appends an operand as the statement names it, standing where it stood in the source.
    [[gnu::always_inline]] void put(const OperandText& operand) {
        char* const start = lines_.data() + lines_used_;
        const char* const end = write_operand(start, operand);
        lines_used_ = static_cast<std::size_t>(end - lines_.data());
        if (tracker_.tracking()) put_origins(std::string_view(start, static_cast<std::size_t>(end - start)), &operand);
    }

    // The origins of the bytes put; out of line, as only the runs that keep a line map need them.
    [[gnu::noinline]] void put_origins(std::string_view text, const OperandText* operand) {
        std::vector<int32_t>& origins = statements_[used_statements_ - 1].origins;
        if (!operand || operand->operand_class == OperandClass::temporary) {
            origins.insert(origins.end(), text.size(), -1);
            return;
        }
        // A simple operand is its source text without parentheses, a table
        // element's own put back: each other byte is the next such source byte.
        std::size_t source = operand->from;
        for (char c : text) {
            while (source < operand->to && source < stripped_.size() && stripped_[source] != c &&
                   (stripped_[source] == '(' || stripped_[source] == ')'))
                ++source;
            if (c != '(' && c != ')' && source < operand->to && source < stripped_.size() && stripped_[source] == c)
                origins.push_back(stripped_columns_[source++]);
            else
                origins.push_back(-1);
        }
    }

    // One statement for an operation on simple operands; every table element
    // is first loaded into a temporary by a statement of its own, in front of
    // it, but for the target of an assignment, read back after it.
    OperandText generate_statement(const Operation& operation, const OperandText& left, const OperandText& right) {
        const bool assignment = operation.kind == OperationKind::assign;
        const bool uses_left = !operation.unary && operation.kind != OperationKind::complement;
        const int target = take_temporary();
        if (assignment) release(target);
        const int right_load = right.operand_class == OperandClass::table ? take_temporary() : -1;
        const int left_load = !operation.unary && left.operand_class == OperandClass::table ? take_temporary() : -1;
        if (right_load >= 0) write_load(right_load, right);
        if (left_load >= 0 && !assignment) write_load(left_load, left);

        begin_statement();
        if (assignment) {
            put(left);
        } else {
            put(temporary_assignment(target));
            if (uses_left) {
                if (left_load >= 0)
                    put(temporary_name(left_load));
                else
                    put(left);
            }
        }
        put(operator_text(operation.kind));
        if (right_load >= 0)
            put(temporary_name(right_load));
        else
            put(right);
        if (is_function(operation.kind)) put(")");
        end_statement();

        OperandText result{temporary_name(target), OperandClass::temporary, target};
        if (assignment) result = OperandText{left.text, OperandClass::plain, -1, left.from, left.to};
        if (left_load >= 0 && assignment) {
            write_load(left_load, left);
            result = OperandText{temporary_name(left_load), OperandClass::temporary, left_load};
        }
        release(right_load >= 0 ? right_load : right.temporary);
        if (!operation.unary) release(left_load >= 0 && !assignment ? left_load : left.temporary);
        return result;
    }

    // A statement loading a table element into a temporary.
    void write_load(int temporary, const OperandText& element) {
        begin_statement();
        put(temporary_assignment(temporary));
        put(element);
        end_statement();
    }

    int take_temporary() {
        for (int k = 0; k < temporary_count; ++k)
            if (!taken_[k]) {
                taken_[k] = true;
                return k;
            }
        fail_too_large();
    }

    // Of the temporaries of a piece's statements; nothing for an operand that holds none (-1).
    void release(int temporary) {
        if (temporary >= 0) taken_[static_cast<std::size_t>(temporary)] = false;
    }

    // The next statement's line, its indentation written.
    void begin_statement() {
        if (used_statements_ == max_generated_statements) fail_too_large();
        if (used_statements_ == statements_.size()) statements_.emplace_back();
        if (lines_.size() - lines_used_ < statement_room_)  // only ever grows
            lines_.resize(std::max(2 * lines_.size(), lines_used_ + statement_room_));
        Statement& statement = statements_[used_statements_++];
        statement.line_start = piece_out_start_ + lines_used_;
        write(indentation_);
        statement.text_start = piece_out_start_ + lines_used_;
        statement.origins.clear();
    }

    void end_statement() {
        statements_[used_statements_ - 1].text_end = piece_out_start_ + lines_used_;
        lines_[lines_used_++] = '\n';
    }

    static std::string_view temporary_name(int temporary) {
        return std::string_view(temporary_assignment(temporary).data(), temporary_name_length);
    }
    static std::string_view temporary_assignment(int temporary) {
        return temporary_assignments[static_cast<std::size_t>(temporary)].view();
    }

    // Before any line of the piece stands flattened.
    [[noreturn]] void fail_too_large() {
        out_->resize(piece_out_start_);
        fail("Expression to large");
    }

    [[noreturn]] void fail(std::string_view what) const {
        // flattened once, a statement flattens the same way again
        if (!stop_) throw std::logic_error("a flattened statement no longer flattens");
        stop_->leaving({"\n ERROR: " + std::string(what) + ": \n" + std::string(piece_) + "\n\n", std::string(what)},
                      text_, *out_);
    }

    std::string_view text_;
    const FatalStop* stop_;  // none when a statement is flattened again
    LineMap* flattened_;
    std::ptrdiff_t added_lines_ = 0;  // by the statements flattened so far
    PieceSegments segments_;          // of the flattened text's lines, in a map of segments only
    std::size_t next_piece_ = 0;      // the first piece of the text not yet among them
    LineTracker tracker_;
    std::string own_out_;             // the pass's text, when it runs alone
    std::string* out_ = &own_out_;    // where it writes
    WrittenBefore before_;            // what it has written elsewhere
    std::string_view piece_;  // the source statement being flattened, for the messages
    std::size_t piece_out_start_ = 0;  // where its lines begin in the output
    std::string_view indentation_;     // its own, which each of its lines takes
    // The piece's lines are gathered in lines_ and go to the output in one go:
    // a statement takes at most statement_room_ bytes of it.
    std::string lines_;
    std::size_t lines_used_ = 0;
    std::size_t statement_room_ = 0;
    std::string stripped_buffer_;  // holds stripped_
    std::string_view stripped_;    // the statement without blanks, as it is split
    std::vector<int32_t> stripped_columns_;  // each stripped byte's column in the piece, when tracking
    ExpressionMatches found_;  // the function names and operator characters of the stripped statement
    std::vector<Statement> statements_;      // the first used_statements_ are the piece's lines
    std::size_t used_statements_ = 0;
    std::array<bool, temporary_count> taken_{};
};

class FlattenLines final : public InPlaceStep {
public:
    explicit FlattenLines(const FatalStop& stop) : flattener_(std::string_view(), stop, nullptr) {}

    std::size_t rewrite(std::string& out, std::size_t from, std::size_t end, std::size_t written) override {
        return rewrite_in_place(out, from, end, written, *this, scratch_, rewrites_);
    }
    bool rewrite_piece(std::string& out, std::size_t from, std::size_t end, std::size_t written) override {
        return rewrite_piece_in_place(out, from, end, written, *this, scratch_);
    }

    static bool changes(std::string_view piece) { return needs_flattening(piece); }
    void rewrite_piece(std::string_view piece, std::size_t piece_count, std::string& out, WrittenBefore before) {
        flattener_.flatten_into(out, piece, piece_count, before);
    }

private:
    Flattener flattener_;
    std::string scratch_;
};

LineMap flattened_statement_map(const LineMap& before_flattening, std::string_view statement, uint32_t piece) {
    LineMap statement_lines;
    Flattener(statement, before_flattening, statement_lines).track_again(piece);
    return statement_lines;
}

}  // namespace

std::string flatten_expressions(std::string_view text, const FatalStop& stop, LineMap* lines) {
    return Flattener(text, stop, lines).run();
}

std::unique_ptr<InPlaceStep> flatten_step(const FatalStop& stop) { return std::make_unique<FlattenLines>(stop); }

}  // namespace vorn::prep
