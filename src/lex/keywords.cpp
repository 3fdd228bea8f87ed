#include "lex/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace vorn {
namespace {

constexpr Keyword keyword_table[] = {
#define KEYWORD(word, statement_code, identifier, group) {word, TokenKind::identifier, KeywordGroup::group},
#define ALIAS(word, identifier, group) {word, TokenKind::identifier, KeywordGroup::group},
#include "lex/keywords.def"
#undef KEYWORD
#undef ALIAS
};

static_assert(std::adjacent_find(std::begin(statement_codes), std::end(statement_codes), std::greater_equal{}) ==
                  std::end(statement_codes),
              "keywords.def rows go by rising StatementCode");

// The kinds that are no keyword's: punctuation, literals and program labels.
constexpr bool is_keyword_code(TokenKind kind) {
    return kind > TokenKind::ERROR && !kind_within(kind, TokenKind::AMP, TokenKind::TILDE) &&
           kind != TokenKind::LABEL_DEF && kind != TokenKind::LABEL_REF;
}
static_assert(std::all_of(std::begin(statement_codes), std::end(statement_codes), is_keyword_code),
              "a StatementCode of keywords.def is taken by another token kind");

constexpr size_t shortest_general = 2, longest_general = 20;
constexpr size_t shortest_command = 3, longest_command = 16;

constexpr bool findable(const Keyword& k) {
    size_t length = k.word.size();
    return k.group == KeywordGroup::GENERAL ? length >= shortest_general && length <= longest_general
                                            : length >= shortest_command && length <= longest_command;
}

constexpr uint32_t hash(std::string_view word) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : word) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The findable words in an open-addressed hash table (linear probing), general
// words entered first, so that a word in both groups finds its general code.
struct HashIndex {
    static constexpr uint16_t empty = 0xFFFF;
    static constexpr size_t slot_count = 1024;  // a power of two, well above the number of words
    static_assert(std::size(keyword_table) <= slot_count / 2);
    std::array<uint16_t, slot_count> slots{};

    constexpr HashIndex() {
        slots.fill(empty);
        for (KeywordGroup group : {KeywordGroup::GENERAL, KeywordGroup::COMMAND})
            for (size_t i = 0; i < std::size(keyword_table); ++i)
                if (keyword_table[i].group == group && findable(keyword_table[i])) enter(i);
    }

    constexpr void enter(size_t index) {
        std::string_view word = keyword_table[index].word;
        for (size_t slot = hash(word);; ++slot) {
            uint16_t& entry = slots[slot % slot_count];
            if (entry != empty && keyword_table[entry].word == word) return;
            if (entry == empty) {
                entry = static_cast<uint16_t>(index);
                return;
            }
        }
    }

    TokenKind find(std::string_view word) const {
        for (size_t slot = hash(word);; ++slot) {
            uint16_t entry = slots[slot % slot_count];
            if (entry == empty) return TokenKind::NONE;
            if (keyword_table[entry].word == word) return keyword_table[entry].statement_code;
        }
    }
};

constexpr HashIndex keyword_index;

}  // namespace

TokenKind find_keyword(std::string_view word) {
    if (word.size() < shortest_general || word.size() > longest_general) return TokenKind::NONE;
    return keyword_index.find(word);
}

std::string_view keyword_word(TokenKind statement_code) {
    for (const Keyword& k : keyword_table)
        if (k.statement_code == statement_code) return k.word;
    return {};
}

std::span<const Keyword> all_keywords() { return keyword_table; }

}  // namespace vorn
