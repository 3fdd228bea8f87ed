#include "prep/split_expression.h"

#include <algorithm>

namespace vorn::prep {
namespace {

constexpr int rank_per_depth = 5;

// Class of a match within its depth: lower binds looser and is split first.
int rank_class(OperationKind kind) {
    switch (kind) {
        case OperationKind::assign: return 0;
        case OperationKind::add:
        case OperationKind::subtract:
        case OperationKind::bit_and:
        case OperationKind::complement: return 1;
        case OperationKind::multiply:
        case OperationKind::divide: return 2;
        case OperationKind::plus_sign:
        case OperationKind::minus_sign: return 3;
        default: return 4;  // functions
    }
}

bool holds_pattern(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern_at(text, i)) return true;
    return false;
}

}  // namespace

bool classify_sign(std::string_view text, std::size_t position) {
    if (position == 0) return true;
    constexpr std::string_view before_sign = "*/+-&~=(";
    return before_sign.find(text[position - 1]) != std::string_view::npos;
}

bool normalize_operand(OperandText& operand) {
    if (holds_pattern(operand.text)) {
        operand.operand_class = OperandClass::compound;
        return false;
    }
    operand.operand_class = normalize_simple_operand(operand.text);
    return true;
}

OperandClass normalize_simple_operand(std::string& text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }),
               text.end());
    std::size_t prefix = text.find(table_prefix);
    if (prefix == std::string::npos) return OperandClass::plain;
    // table_ and the letter selecting the table, then the index in parentheses
    std::size_t index = std::min(prefix + table_prefix.size() + 1, text.size());
    text.insert(index, 1, '(');
    text += ')';
    return OperandClass::table;
}

bool weigh_match(std::string_view text, std::size_t position, const Pattern& pattern, int depth, Operation& best) {
    OperationKind kind = pattern.kind;
    if ((kind == OperationKind::add || kind == OperationKind::subtract) && classify_sign(text, position))
        kind = kind == OperationKind::add ? OperationKind::plus_sign : OperationKind::minus_sign;
    const int rank = rank_per_depth * depth + rank_class(kind);
    if (rank < best.rank) {
        best.kind = kind;
        best.unary = is_function(kind) || kind == OperationKind::plus_sign || kind == OperationKind::minus_sign;
        best.position = position;
        best.rank = rank;
        return true;
    }
    return false;
}

bool split_expression(std::string_view text, Split& split) {
    Operation best;
    best.rank = no_match;
    int depth = 0;
    const std::size_t end = std::min(text.size(), max_split_positions);
    for (std::size_t position = 0; position < end; ++position) {
        if (text[position] == '(') {
            ++depth;
            continue;
        }
        if (text[position] == ')') {
            --depth;
            continue;
        }
        if (const Pattern* pattern = pattern_at(text, position)) weigh_match(text, position, *pattern, depth, best);
    }
    if (best.rank == no_match) return false;

    split.operation = best;
    split.left = OperandText{};
    const std::size_t skip = best.unary && is_function(best.kind) ? pattern_at(text, best.position)->text.size() : 1;
    if (!best.unary) {
        split.left.text.assign(text.substr(0, best.position));
        split.left.to = best.position;
        normalize_operand(split.left);
    }
    split.right.text.assign(text.substr(best.position + skip));
    split.right.from = best.position + skip;
    split.right.to = text.size();
    split.right.temporary = -1;
    normalize_operand(split.right);
    return true;
}

}  // namespace vorn::prep
