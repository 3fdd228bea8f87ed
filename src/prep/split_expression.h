// Splits an expression text (blanks removed) at its principal operator, the way
// the flattening pass breaks compound assignments apart. Pure text work: it
// looks at characters and substrings, never at names or values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::prep {

enum class OperationKind : std::uint8_t {
    // functions, applied to the operand after the name
    abs, arctan, cos, frac, int_part, sign, sin, sqrt, tan,
    // operator characters
    multiply, divide, add, subtract, bit_and, complement, assign,
    // "+" or "-" in front of an operand
    plus_sign, minus_sign,
};

struct Pattern {
    std::string_view text;
    OperationKind kind;
};

// The functions and operator characters that flattening knows. None is a
// prefix of another, so at most one matches at any position; the functions'
// names are at least two letters long, and no name starts with an operator
// character.
inline constexpr std::array<Pattern, 16> pattern_table{{
    {"abs", OperationKind::abs},         {"arctan", OperationKind::arctan}, {"cos", OperationKind::cos},
    {"frac", OperationKind::frac},       {"int", OperationKind::int_part},  {"sign", OperationKind::sign},
    {"sin", OperationKind::sin},         {"sqrt", OperationKind::sqrt},     {"tan", OperationKind::tan},
    {"*", OperationKind::multiply},      {"/", OperationKind::divide},      {"+", OperationKind::add},
    {"-", OperationKind::subtract},      {"&", OperationKind::bit_and},     {"~", OperationKind::complement},
    {"=", OperationKind::assign},
}};

inline constexpr std::string_view table_prefix = "table_";

// The patterns chained by their first character: for each character the first
// pattern starting with it, for each pattern the next one with the same start.
struct PatternChains {
    static constexpr std::uint8_t chain_end = 0xFF;
    std::array<std::uint8_t, 256> first{};
    std::array<std::uint8_t, pattern_table.size()> next{};

    constexpr PatternChains() {
        first.fill(chain_end);
        for (std::size_t i = pattern_table.size(); i-- > 0;) {
            auto& head = first[static_cast<unsigned char>(pattern_table[i].text[0])];
            next[i] = head;
            head = static_cast<std::uint8_t>(i);
        }
    }
};
inline constexpr PatternChains pattern_chains;
static_assert([] {
    for (const Pattern& single : pattern_table)
        for (const Pattern& other : pattern_table)
            if (single.text.size() == 1 && &other != &single && other.text[0] == single.text[0]) return false;
    return true;
}(), "an operator character is the only pattern starting with it");

// The pattern matching at `position`, or nullptr. Called at every position of
// every assignment line, so it lives here to be inlined.
[[gnu::always_inline]] inline const Pattern* pattern_at(std::string_view text, std::size_t position) {
    if (position >= text.size()) return nullptr;
    std::uint8_t i = pattern_chains.first[static_cast<unsigned char>(text[position])];
    if (i == PatternChains::chain_end) return nullptr;
    if (pattern_table[i].text.size() == 1) return &pattern_table[i];  // an operator character
    // A function name: most letters of other names part from it at the second one.
    const std::size_t left = text.size() - position;
    const char* at = text.data() + position;
    for (; i != PatternChains::chain_end; i = pattern_chains.next[i]) {
        const std::string_view name = pattern_table[i].text;
        if (left >= name.size() && at[1] == name[1] && std::equal(name.begin() + 2, name.end(), at + 2))
            return &pattern_table[i];
    }
    return nullptr;
}

constexpr bool is_function(OperationKind kind) { return kind <= OperationKind::tan; }

struct Operation {
    OperationKind kind = OperationKind::assign;
    bool unary = false;  // a function or a sign
    std::size_t position = 0;
    int rank = 0;
};

enum class OperandClass : std::uint8_t { compound, plain, table, temporary };

struct OperandText {
    std::string text;
    OperandClass operand_class = OperandClass::plain;
    int temporary = -1;  // the temporary's index, for class temporary
    // Where the operand stood in the text it was split from: bytes [from, to).
    std::size_t from = 0;
    std::size_t to = 0;
};

struct Split {
    Operation operation;
    OperandText left;   // empty for a unary operation
    OperandText right;
};

// The positions of a text that are weighed for its principal operator.
inline constexpr std::size_t max_split_positions = 256;
inline constexpr int no_match = 65535;

// Weighs the match of `pattern` at `position` of `text`, `depth` parentheses
// deep, against `best`, the principal operator so far (rank no_match before the
// first): the match of lowest rank wins, the leftmost of equal ones. True when
// the match becomes the principal operator.
bool weigh_match(std::string_view text, std::size_t position, const Pattern& pattern, int depth, Operation& best);

// Cuts `text` at its principal operator: the match of lowest rank, the
// leftmost of equal ones; the operands come out classified and normalized.
// False when the text holds no operator or function at all.
bool split_expression(std::string_view text, Split& split);

// Whether the "+" or "-" at `position` stands in front of an operand.
bool classify_sign(std::string_view text, std::size_t position);

// Classifies an operand: compound when it holds any function name or operator
// character; otherwise simple, parentheses removed, and a table element put
// into the form table_x(index). Returns whether it is simple.
bool normalize_operand(OperandText& operand);

// Normalizes the text of an operand known to hold no function name or operator
// character; returns its class, plain or table.
OperandClass normalize_simple_operand(std::string& text);

}  // namespace vorn::prep
