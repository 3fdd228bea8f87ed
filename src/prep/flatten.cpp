#include "prep/flatten.h"

#include <array>
#include <vector>

#include "prep/line_tracker.h"
#include "prep/pieces.h"
#include "prep/split_expression.h"

namespace vorn::prep {
namespace {

// Lines that hold these letters anywhere (conditions and waits) are left alone.
constexpr std::array<std::string_view, 3> kExcludingWords{"if", "while", "wait"};

// Whether every ")" closes an earlier "(" and every "(" is closed. Splitting
// unbalanced text would silently compute something else than was written;
// left as it is, the line draws the assignment compiler's error instead.
bool balanced(std::string_view piece) {
    int depth = 0;
    for (char c : piece) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

// Whether the piece is an assignment with at least two operations: each
// function name, operator character other than "=" and "table_" counts,
// overlapping matches included ("arctan" counts twice, holding "tan").
bool needs_flattening(std::string_view piece) {
    if (!contains(piece, "=")) return false;
    int count = 0;
    for (std::size_t position = 0; position < piece.size() && count < 2; ++position) {
        const Pattern* pattern = pattern_at(piece, position);
        if ((pattern && pattern->kind != OperationKind::assign) ||
            (piece[position] == 't' && piece.substr(position).starts_with(kTablePrefix)))
            ++count;
    }
    if (count < 2) return false;
    for (std::string_view word : kExcludingWords)
        if (contains(piece, word)) return false;
    return balanced(piece);
}

std::string_view operator_text(OperationKind kind) {
    for (const Pattern& pattern : kPatternTable)
        if (pattern.kind == kind) return pattern.text;
    return kind == OperationKind::plus_sign ? "+" : "-";
}

class Flattener {
public:
    Flattener(std::string_view text, const FatalStop& stop, LineMap* lines)
        : text_(text), stop_(stop), tracker_(lines) {}

    std::string run() {
        out_.reserve(2 * text_.size());  // flattening lengthens the text; untouched room costs nothing
        PieceReader pieces(text_);
        std::string_view piece;
        for (std::size_t index = 0; pieces.next(piece); ++index) {
            tracker_.from_piece(out_.size(), index);  // generated lines belong to their statement's line
            if (needs_flattening(piece))
                flatten_piece(piece);
            else
                out_ += piece;
        }
        tracker_.finish(out_);
        return std::move(out_);
    }

private:
    void flatten_piece(std::string_view piece) {
        piece_ = piece;
        std::string stripped;
        for (char c : piece)
            if (c != ' ' && c != '\t' && c != '\n') stripped += c;
        Split split;
        if (!split_expression(stripped, split)) {  // cannot happen: the piece holds "="
            out_ += piece;
            return;
        }
        flatten_operation(split);

        std::string_view indentation = piece.substr(0, piece.find_first_not_of(" \t"));
        for (const std::string& statement : statements_) {
            if (indentation.size() + statement.size() + 1 > kPieceLength)
                fail("Line longer than 255 characters after flattening");
            out_ += indentation;
            out_ += statement;
            out_ += '\n';
        }
        statements_.clear();
        taken_.fill(false);
    }

    // Flattens the operands depth first, the left before the right, then
    // generates the statement of the operation itself.
    OperandText flatten_operation(Split& split) {
        if (!split.operation.unary && split.left.operand_class == OperandClass::compound)
            split.left = flatten_operand(split.left.text);
        if (split.right.operand_class == OperandClass::compound)
            split.right = flatten_operand(split.right.text);
        return generate_statement(split.operation, std::move(split.left), std::move(split.right));
    }

    OperandText flatten_operand(const std::string& text) {
        Split inner;
        if (!split_expression(text, inner)) return OperandText{text, OperandClass::plain};
        return flatten_operation(inner);
    }

    // One statement for an operation on simple operands; every table element
    // is first loaded into a temporary by a statement of its own.
    OperandText generate_statement(const Operation& operation, OperandText left, OperandText right) {
        const int target = take_temporary();
        const bool assignment = operation.kind == OperationKind::assign;
        std::string statement;
        std::size_t left_at = std::string::npos;  // the complement does not use its left operand
        std::size_t right_at = 0;
        if (assignment) {
            statement = left.text + " = ";
            release(target);
        } else {
            statement = temporary_name(target) + " = ";
            if (is_function(operation.kind)) {
                statement += operator_text(operation.kind);
                statement += '(';
            } else if (!operation.unary && operation.kind != OperationKind::complement) {
                left_at = statement.size();
                statement += left.text;
                statement += ' ';
                statement += operator_text(operation.kind);
                statement += ' ';
            } else {
                statement += operator_text(operation.kind);
            }
        }
        right_at = statement.size();
        statement += right.text;
        if (is_function(operation.kind)) statement += ')';
        append(std::move(statement));

        if (right.operand_class == OperandClass::table) load_into_temporary(right, right_at);
        OperandText result{temporary_name(target), OperandClass::temporary, target};
        if (assignment) result = OperandText{left.text, OperandClass::plain};
        if (!operation.unary && left.operand_class == OperandClass::table) {
            if (assignment) {
                int loaded = take_temporary();
                append(temporary_name(loaded) + " = " + left.text);
                result = OperandText{temporary_name(loaded), OperandClass::temporary, loaded};
            } else {
                load_into_temporary(left, left_at);
            }
        }
        if (right.operand_class == OperandClass::temporary) release(right.temporary);
        if (!operation.unary && left.operand_class == OperandClass::temporary) release(left.temporary);
        return result;
    }

    // Replaces the last statement by a load of the table operand into a
    // temporary and the statement with the temporary in the operand's place.
    void load_into_temporary(OperandText& operand, std::size_t operand_at) {
        int loaded = take_temporary();
        std::string name = temporary_name(loaded);
        std::string statement = std::move(statements_.back());
        statements_.back() = name + " = " + operand.text;
        if (operand_at != std::string::npos) statement.replace(operand_at, operand.text.size(), name);
        append(std::move(statement));
        operand = OperandText{std::move(name), OperandClass::temporary, loaded};
    }

    int take_temporary() {
        for (int k = 0; k < kTemporaryCount; ++k)
            if (!taken_[k]) {
                taken_[k] = true;
                return k;
            }
        fail_too_large();
    }

    void release(int temporary) { taken_[temporary] = false; }

    void append(std::string statement) {
        if (statements_.size() == kMaxGeneratedStatements) fail_too_large();
        statements_.push_back(std::move(statement));
    }

    static const std::string& temporary_name(int temporary) {
        static const std::array<std::string, kTemporaryCount> names = [] {
            std::array<std::string, kTemporaryCount> made;
            for (int k = 0; k < kTemporaryCount; ++k)
                made[static_cast<std::size_t>(k)] = "var" + std::to_string(kFirstTemporary + k);
            return made;
        }();
        return names[static_cast<std::size_t>(temporary)];
    }

    [[noreturn]] void fail_too_large() const { fail("Expression to large"); }

    [[noreturn]] void fail(std::string_view what) const {
        stop_.leaving("\n ERROR: " + std::string(what) + ": \n" + std::string(piece_) + "\n\n", text_, out_);
    }

    std::string_view text_;
    const FatalStop& stop_;
    LineTracker tracker_;
    std::string out_;
    std::string_view piece_;  // the source statement being flattened, for the messages
    std::vector<std::string> statements_;
    std::array<bool, kTemporaryCount> taken_{};
};

}  // namespace

std::string flatten_expressions(std::string_view text, const FatalStop& stop, LineMap* lines) {
    return Flattener(text, stop, lines).run();
}

}  // namespace vorn::prep
