// Splits an expression text (blanks removed) at its principal operator, the way
// the flattening pass breaks compound assignments apart. Pure text work: it
// looks at characters and substrings, never at names or values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// The patterns found by their first bytes: what each byte begins (an
// operator character, by its pattern, or a function's name), and the names by
// their first two letters, which two names share at most ("sign" and "sin"):
// for each pair of letters the first name starting with them, for each name
// the next one with the same start.
struct PatternIndex {
    static constexpr std::uint8_t none = 0xFF;
    static constexpr std::uint8_t name = 0xFE;
    static constexpr std::size_t letters = 27;  // code 0 for any byte but a lower-case letter
    std::array<std::uint8_t, 256> first_byte{};
    std::array<std::uint8_t, 256> letter_code{};
    std::array<std::uint8_t, letters * letters> first_of_pair{};
    std::array<std::uint8_t, pattern_table.size()> next{};

    constexpr PatternIndex() {
        first_byte.fill(none);
        first_of_pair.fill(none);
        next.fill(none);
        for (char c = 'a'; c <= 'z'; ++c) letter_code[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(c - 'a' + 1);
        for (std::size_t i = pattern_table.size(); i-- > 0;) {
            const std::string_view text = pattern_table[i].text;
            if (text.size() == 1) {
                first_byte[static_cast<unsigned char>(text[0])] = static_cast<std::uint8_t>(i);
                continue;
            }
            first_byte[static_cast<unsigned char>(text[0])] = name;
            auto& head = first_of_pair[pair(text[0], text[1])];
            next[i] = head;
            head = static_cast<std::uint8_t>(i);
        }
    }
    constexpr std::size_t pair(char first, char second) const {
        return letter_code[static_cast<unsigned char>(first)] * letters + letter_code[static_cast<unsigned char>(second)];
    }
};
inline constexpr PatternIndex pattern_index;
static_assert([] {
    for (const Pattern& pattern : pattern_table) {
        if (pattern.text.size() == 1) continue;
        if (pattern.text.size() < 2) return false;
        for (char c : pattern.text)
            if (c < 'a' || c > 'z') return false;
    }
    for (const Pattern& single : pattern_table)
        for (const Pattern& other : pattern_table)
            if (single.text.size() == 1 && &other != &single && other.text[0] == single.text[0]) return false;
    return true;
}(), "an operator character is the only pattern starting with it, a function's name two lower-case letters or more");

// The pattern matching at `position`, or nullptr. Called at every position of
// every assignment line, so it lives here to be inlined.
[[gnu::always_inline]] inline const Pattern* pattern_at(std::string_view text, std::size_t position) {
    if (position >= text.size()) return nullptr;
    const char* at = text.data() + position;
    const std::uint8_t first = pattern_index.first_byte[static_cast<unsigned char>(at[0])];
    if (first == PatternIndex::none) return nullptr;
    if (first != PatternIndex::name) return &pattern_table[first];
    const std::size_t left = text.size() - position;
    if (left < 2) return nullptr;
    for (std::uint8_t i = pattern_index.first_of_pair[pattern_index.pair(at[0], at[1])]; i != PatternIndex::none;
         i = pattern_index.next[i]) {
        const std::string_view name = pattern_table[i].text;
        if (left < name.size()) continue;
        std::size_t same = 2;  // the rest of a name is a few letters: compared here rather than by a call
        while (same < name.size() && at[same] == name[same]) ++same;
        if (same == name.size()) return &pattern_table[i];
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
    // The operand's bytes in the text it was split from, parentheses included
    // (append_operand writes a simple one as a statement names it), or a
    // temporary's name.
    std::string_view text;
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

// Every function name and operator character of a text and the depth in
// parentheses of each byte, found once for all the splits of a statement. An
// operand ends where its text does or before an operator character, never
// inside a name, so the matches within an operand's bytes are exactly those
// that its text alone holds.
struct ExpressionMatches {
    struct Match {
        std::size_t position;
        const Pattern* pattern;
        // What the match is within the whole text, "+" and "-" told apart as
        // signs, and its rank there: by depth, then by how loosely it binds.
        OperationKind kind;
        int rank;
    };
    std::vector<Match> matches;  // by position
    std::vector<int> depths;     // parentheses open before each byte, and after the last (and more)
    bool may_hold_table = true;  // false when the text holds no "t", nor any operand a table element
};

// Finds the matches of `text` into `found`. False when a ")" closes no earlier
// "(" or a "(" stays open (the matches and depths are complete all the same).
bool find_matches(std::string_view text, ExpressionMatches& found);

// Cuts bytes [from, to) of `text` at their principal operator: the match of
// lowest rank, the leftmost of equal ones; `found` holds the matches of `text`.
// The operands' ranges are positions in `text`, their texts views of it: a
// compound operand holds a match, a simple one is a table element when its
// bytes without parentheses hold "table_". False when the bytes hold no
// operator or function at all.
bool split_range(std::string_view text, const ExpressionMatches& found, std::size_t from, std::size_t to,
                 Split& split);

// split_range on the whole of `text`.
bool split_expression(std::string_view text, Split& split);

// Writes a simple operand that holds parentheses or is a table element as a
// statement names it, without its parentheses, a table element in the form
// table_x(index), at `out`, which has room for the operand's bytes and two
// more. Returns the end of what it wrote.
char* write_normalized_operand(char* out, const OperandText& operand);

// Writes the operand as a statement names it: a simple one as
// write_normalized_operand writes it, a compound operand or a temporary as
// it stands. Inline for the operands that stand as they are, most of them.
inline char* write_operand(char* out, const OperandText& operand) {
    const auto is_parenthesis = [](char c) { return c == '(' || c == ')'; };
    if (operand.operand_class == OperandClass::table ||
        (operand.operand_class == OperandClass::plain &&
         std::any_of(operand.text.begin(), operand.text.end(), is_parenthesis)))
        return write_normalized_operand(out, operand);
    std::memcpy(out, operand.text.data(), operand.text.size());
    return out + operand.text.size();
}

// Appends the operand as write_operand writes it.
inline void append_operand(std::string& out, const OperandText& operand) {
    const std::size_t start = out.size();
    out.resize(start + operand.text.size() + 2);
    out.resize(static_cast<std::size_t>(write_operand(out.data() + start, operand) - out.data()));
}

// Whether the "+" or "-" at `position` stands in front of an operand.
bool classify_sign(std::string_view text, std::size_t position);

}  // namespace vorn::prep
