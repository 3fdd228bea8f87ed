#include "prep/split_expression.h"

#include <algorithm>
#include <cstring>

#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr int no_match = 65535;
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

// What an operator means: "+" and "-" in front of an operand are its sign.
OperationKind classified(OperationKind kind, bool in_front_of_operand) {
    if (!in_front_of_operand) return kind;
    if (kind == OperationKind::add) return OperationKind::plus_sign;
    if (kind == OperationKind::subtract) return OperationKind::minus_sign;
    return kind;
}

constexpr bool is_unary(OperationKind kind) {
    return is_function(kind) || kind == OperationKind::plus_sign || kind == OperationKind::minus_sign;
}

// Whether the bytes, their parentheses left out, hold "table_".
bool holds_table_prefix(std::string_view text) {
    static_assert(table_prefix.find(table_prefix[0], 1) == std::string_view::npos,
                  "a mismatch restarts the match at its first character at most");
    std::size_t matched = 0;
    for (const char c : text) {
        if (c == '(' || c == ')') continue;
        if (c == table_prefix[matched]) {
            if (++matched == table_prefix.size()) return true;
        } else {
            matched = c == table_prefix[0] ? 1 : 0;
        }
    }
    return false;
}

// The first match at or after `position`.
std::vector<ExpressionMatches::Match>::const_iterator first_match_from(const ExpressionMatches& found,
                                                                       std::size_t position) {
    return std::lower_bound(found.matches.begin(), found.matches.end(), position,
                            [](const ExpressionMatches::Match& match, std::size_t at) { return match.position < at; });
}

// The operand of bytes [from, to) of `text`, compound when they hold a match.
void set_operand(std::string_view text, const ExpressionMatches& found, std::size_t from, std::size_t to,
                 bool compound, OperandText& operand) {
    operand.text = std::string_view(text.data() + from, to - from);  // within the text: no check
    operand.from = from;
    operand.to = to;
    operand.temporary = -1;
    if (compound)
        operand.operand_class = OperandClass::compound;
    else
        operand.operand_class =
            found.may_hold_table && holds_table_prefix(operand.text) ? OperandClass::table : OperandClass::plain;
}

}  // namespace

bool classify_sign(std::string_view text, std::size_t position) {
    static constexpr CharacterSet before_sign("*/+-&~=(");
    return position == 0 || before_sign(text[position - 1]);
}

bool find_matches(std::string_view text, ExpressionMatches& found) {
    found.matches.clear();
    if (found.depths.size() < text.size() + 1) found.depths.resize(text.size() + 1);  // only ever grows
    found.may_hold_table = text.find(table_prefix[0]) != std::string_view::npos;
    int depth = 0;
    bool balanced = true;
    for (std::size_t position = 0; position < text.size(); ++position) {
        found.depths[position] = depth;
        const char c = text[position];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) balanced = false;
        } else if (const Pattern* pattern = pattern_at(text, position)) {
            const bool may_be_sign = pattern->kind == OperationKind::add || pattern->kind == OperationKind::subtract;
            const OperationKind kind = classified(pattern->kind, may_be_sign && classify_sign(text, position));
            found.matches.push_back({position, pattern, kind, rank_per_depth * depth + rank_class(kind)});
        }
    }
    found.depths[text.size()] = depth;
    return balanced && depth == 0;
}

bool split_range(std::string_view text, const ExpressionMatches& found, std::size_t from, std::size_t to,
                 Split& split) {
    // Every position is weighed: the language's limit of 256 is beyond any
    // piece, and the joined pieces of a long line are split as one text. The
    // ranks of the whole text order the matches of the range as the range's
    // own would, but that a "+" or "-" at the range's start is its sign.
    const auto first = first_match_from(found, from);
    const auto at_start = [&](const ExpressionMatches::Match& match) {
        return classified(match.kind, match.position == from);
    };
    auto principal = found.matches.end();
    int best_rank = no_match;
    auto match_at = first;
    for (; match_at != found.matches.end() && match_at->position < to; ++match_at) {
        const int rank = match_at->position == from
                             ? match_at->rank - rank_class(match_at->kind) + rank_class(at_start(*match_at))
                             : match_at->rank;
        if (rank < best_rank) {
            best_rank = rank;
            principal = match_at;
        }
    }
    if (principal == found.matches.end()) return false;
    const auto last = match_at;  // the matches of the range are [first, last)

    split.operation.kind = at_start(*principal);
    split.operation.unary = is_unary(split.operation.kind);
    split.operation.position = principal->position;
    split.operation.rank = best_rank - rank_per_depth * found.depths[from];
    split.left = OperandText{};
    if (!split.operation.unary) set_operand(text, found, from, principal->position, principal != first, split.left);
    // functions are skipped by their name (which may hold another), the other operators by their one character
    const std::size_t right_from = principal->position + principal->pattern->text.size();
    auto right_first = std::next(principal);
    while (right_first != last && right_first->position < right_from) ++right_first;
    set_operand(text, found, right_from, to, right_first != last, split.right);
    return true;
}

bool split_expression(std::string_view text, Split& split) {
    ExpressionMatches found;
    find_matches(text, found);
    return split_range(text, found, 0, text.size(), split);
}

char* write_normalized_operand(char* out, const OperandText& operand) {
    std::size_t kept = 0;
    for (const char c : operand.text) {  // without branches on the bytes
        out[kept] = c;
        kept += c != '(' && c != ')';
    }
    if (operand.operand_class != OperandClass::table) return out + kept;
    // table_ and the letter selecting the table, then the index in parentheses
    const std::size_t prefix = std::string_view(out, kept).find(table_prefix);
    const std::size_t index_at = std::min(prefix + table_prefix.size() + 1, kept);
    std::memmove(out + index_at + 1, out + index_at, kept - index_at);
    out[index_at] = '(';
    out[kept + 1] = ')';
    return out + kept + 2;
}

}  // namespace vorn::prep
