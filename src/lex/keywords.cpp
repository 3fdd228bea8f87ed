#include "lex/keywords.h"

#include <array>
#include <cstdint>

namespace vorn {
namespace {

constexpr Keyword keyword_table[] = {
#define KEYWORD(word, code, group) {word, code, KeywordGroup::group},
#include "lex/keywords.def"
#undef KEYWORD
};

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

    int find(std::string_view word) const {
        for (size_t slot = hash(word);; ++slot) {
            uint16_t entry = slots[slot % slot_count];
            if (entry == empty) return 0;
            if (keyword_table[entry].word == word) return keyword_table[entry].statement_code;
        }
    }
};

constexpr HashIndex keyword_index;

}  // namespace

int find_keyword(std::string_view word) {
    if (word.size() < shortest_general || word.size() > longest_general) return 0;
    return keyword_index.find(word);
}

std::string_view keyword_word(int statement_code) {
    for (const Keyword& k : keyword_table)
        if (k.statement_code == statement_code) return k.word;
    return {};
}

std::span<const Keyword> all_keywords() { return keyword_table; }

}  // namespace vorn
