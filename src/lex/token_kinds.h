// Token kinds. Punctuation and literals use 2 to 18 and 32 to 34; a keyword's
// token kind is its StatementCode (19 to 414, named in lex/keywords.def);
// program labels are 355 and 356.
#pragma once

#include <cstdint>

namespace vorn {

enum class TokenKind : int16_t {
    NONE = 0,  // no token read yet
    NUMBER = 2,
    STRING = 3,
    COMMA = 4,
    LPAREN = 5,
    RPAREN = 6,
    MINUS = 7,
    PLUS = 8,
    EQUAL = 9,
    SLASH = 10,
    GT = 11,  // the relational kinds GT .. NE are consecutive: kind - GT is the operator number
    LT = 12,
    EQ = 13,
    GE = 14,
    LE = 15,
    NE = 16,
    END_OF_FILE = 17,
    ERROR = 18,
    AMP = 32,  // AMP and BAR are consecutive: kind - AMP is the bit-mask operator number
    BAR = 33,
    TILDE = 34,
    LABEL_DEF = 355,
    LABEL_REF = 356,
#define KEYWORD(word, statement_code, identifier, group) identifier = statement_code,
#define ALIAS(word, identifier, group)
#include "lex/keywords.def"
#undef KEYWORD
#undef ALIAS
};

// How far `kind` lies after `first`: the position of a word in a run of consecutive codes.
constexpr int kind_offset(TokenKind kind, TokenKind first) { return static_cast<int>(kind) - static_cast<int>(first); }
// The kind `offset` places after `first`.
constexpr TokenKind kind_at(TokenKind first, int offset) {
    return static_cast<TokenKind>(static_cast<int>(first) + offset);
}

constexpr bool kind_within(TokenKind kind, TokenKind first, TokenKind last) { return kind >= first && kind <= last; }

// "var1" .. "var128".
constexpr bool is_user_variable(TokenKind kind) { return kind_within(kind, TokenKind::VAR1, TokenKind::VAR128); }
// varN as the index N-1, the form every instruction carries it in; only for a user variable.
constexpr int32_t user_variable_index(TokenKind kind) { return kind_offset(kind, TokenKind::VAR1); }

}  // namespace vorn
