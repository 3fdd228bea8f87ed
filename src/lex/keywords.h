// The KeywordTable: every word of the language and its StatementCode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "lex/token_kinds.h"

namespace vorn {

enum class KeywordGroup { GENERAL, COMMAND };

struct Keyword {
    std::string_view word;  // lower case
    TokenKind statement_code;
    KeywordGroup group;
};

// Every StatementCode once, rising (keywords.cpp checks the order).
inline constexpr TokenKind statement_codes[] = {
#define KEYWORD(word, statement_code, identifier, group) TokenKind::identifier,
#define ALIAS(word, identifier, group)
#include "lex/keywords.def"
#undef KEYWORD
#undef ALIAS
};
// Tables indexed by token kind hold one entry more than this.
inline constexpr TokenKind highest_statement_code = statement_codes[std::size(statement_codes) - 1];

// The StatementCode of a lowercased word: general words of 2 to 20 letters first,
// then command words of 3 to 16 letters; TokenKind::NONE when the word is not in the table.
TokenKind find_keyword(std::string_view lowercased_word);

// The hash that lookup takes of a word, one byte at a time from
// keyword_hash_start on, so that a reader can take it while reading the word;
// find_keyword(word, hash) is then the same lookup.
inline constexpr uint64_t keyword_hash_start = 0;
constexpr uint64_t keyword_hash_step(uint64_t hash, unsigned char byte) { return (hash + byte) * 0x9e3779b97f4a7c15u; }
constexpr uint64_t keyword_hash(std::string_view word) {
    uint64_t hash = keyword_hash_start;
    for (char c : word) hash = keyword_hash_step(hash, static_cast<unsigned char>(c));
    return hash;
}
TokenKind find_keyword(std::string_view lowercased_word, uint64_t hash);

// Every keyword, in table order.
std::span<const Keyword> all_keywords();

// A word of the given StatementCode (the first in table order), for listings and
// dumps; empty when no word has that code.
std::string_view keyword_word(TokenKind statement_code);

}  // namespace vorn
