#include "lex/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

namespace vorn {
namespace {

// ALIAS rows get an entry here but none in statement_codes, so several words can share one code
// without breaking the rising order checked below.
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
static_assert(longest_command <= longest_general, "a slot holds the longest word of either group");

constexpr bool findable(const Keyword& k) {
    size_t length = k.word.size();
    return k.group == KeywordGroup::GENERAL ? length >= shortest_general && length <= longest_general
                                            : length >= shortest_command && length <= longest_command;
}

// keyword_hash multiplies each byte into the high bits, which pick the bucket.

template <typename Bytes>
Bytes load(const char* at) {
    Bytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// Whether two texts of `size` bytes are the same, compared a few bytes at a
// time, the last ones overlapping the ones before where the size is not a multiple.
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b, size_t size) {
    if (size >= 8) {
        for (size_t at = 0; at + 8 < size; at += 8)
            if (load<uint64_t>(a + at) != load<uint64_t>(b + at)) return false;
        return load<uint64_t>(a + size - 8) == load<uint64_t>(b + size - 8);
    }
    if (size >= 4) return load<uint32_t>(a) == load<uint32_t>(b) && load<uint32_t>(a + size - 4) == load<uint32_t>(b + size - 4);
    if (size >= 2) return load<uint16_t>(a) == load<uint16_t>(b) && load<uint16_t>(a + size - 2) == load<uint16_t>(b + size - 2);
    return size == 0 || *a == *b;
}

// The findable words in a perfect hash table (hash and displace): the top bits
// of a word's hash pick its bucket, and the bucket's displacement, chosen when
// the table is built, places each of its words in a slot of its own, so a
// lookup compares one keyword at most. General words are entered first, so that
// a word in both groups finds its general code.
struct PerfectIndex {
    static constexpr uint16_t empty = 0xFFFF;
    static constexpr int bucket_bits = 8, slot_bits = 10;
    static constexpr size_t bucket_count = size_t{1} << bucket_bits, slot_count = size_t{1} << slot_bits;
    static constexpr size_t bucket_room = 16;  // far more words than a bucket gets
    static_assert(std::size(keyword_table) <= slot_count / 2);
    // What a lookup compares in a slot: the word's bytes padded with zeros, so
    // that nothing but its length and bytes is read; an empty slot's length, 0,
    // is no word's.
    struct Entry {
        std::array<char, longest_general> bytes{};
        uint8_t length = 0;
        TokenKind statement_code = TokenKind::NONE;
    };
    std::array<uint16_t, bucket_count> displacements{};
    std::array<uint16_t, slot_count> slots{};  // the keyword_table row of each slot, while the table is built
    std::array<Entry, slot_count> entries{};
    bool complete = true;  // every findable word has its slot

    static constexpr size_t bucket_of(uint64_t h) { return static_cast<size_t>(h >> (64 - bucket_bits)); }
    static constexpr size_t slot_of(uint64_t h, uint16_t displacement) {
        return static_cast<size_t>(((h ^ (displacement * 0x9e3779b97f4a7c15u)) * 0xff51afd7ed558ccdu) >>
                                   (64 - slot_bits));
    }

    constexpr PerfectIndex() {
        slots.fill(empty);
        // The words to enter, each once, by bucket.
        std::array<std::array<uint16_t, bucket_room>, bucket_count> buckets{};
        std::array<size_t, bucket_count> sizes{};
        for (KeywordGroup group : {KeywordGroup::GENERAL, KeywordGroup::COMMAND})
            for (size_t i = 0; i < std::size(keyword_table); ++i) {
                if (keyword_table[i].group != group || !findable(keyword_table[i])) continue;
                const size_t bucket = bucket_of(keyword_hash(keyword_table[i].word));
                bool entered = false;
                for (size_t k = 0; k < sizes[bucket]; ++k)
                    entered = entered || keyword_table[buckets[bucket][k]].word == keyword_table[i].word;
                if (entered) continue;
                if (sizes[bucket] == bucket_room) complete = false;
                else buckets[bucket][sizes[bucket]++] = static_cast<uint16_t>(i);
            }
        // The fullest buckets first, while most slots are free.
        for (size_t size = bucket_room; size > 0; --size)
            for (size_t bucket = 0; bucket < bucket_count; ++bucket)
                if (sizes[bucket] == size) complete = complete && place(buckets[bucket], size, bucket);
        for (size_t slot = 0; slot < slot_count; ++slot) {
            if (slots[slot] == empty) continue;
            const Keyword& keyword = keyword_table[slots[slot]];
            for (size_t k = 0; k < keyword.word.size(); ++k) entries[slot].bytes[k] = keyword.word[k];
            entries[slot].length = static_cast<uint8_t>(keyword.word.size());
            entries[slot].statement_code = keyword.statement_code;
        }
    }

    // Finds the first displacement that puts the bucket's words into free slots, all different.
    constexpr bool place(const std::array<uint16_t, bucket_room>& words, size_t count, size_t bucket) {
        for (uint32_t displacement = 0; displacement < empty; ++displacement) {
            std::array<size_t, bucket_room> taken{};
            bool fits = true;
            for (size_t k = 0; k < count && fits; ++k) {
                taken[k] = slot_of(keyword_hash(keyword_table[words[k]].word), static_cast<uint16_t>(displacement));
                fits = slots[taken[k]] == empty;
                for (size_t j = 0; j < k && fits; ++j) fits = taken[j] != taken[k];
            }
            if (!fits) continue;
            for (size_t k = 0; k < count; ++k) slots[taken[k]] = words[k];
            displacements[bucket] = static_cast<uint16_t>(displacement);
            return true;
        }
        return false;
    }

    TokenKind find(std::string_view word, uint64_t h) const {
        const Entry& entry = entries[slot_of(h, displacements[bucket_of(h)])];
        if (entry.length != word.size() || !same_bytes(entry.bytes.data(), word.data(), word.size()))
            return TokenKind::NONE;
        return entry.statement_code;
    }
};

constexpr PerfectIndex keyword_index;
static_assert(keyword_index.complete, "a keyword found no slot of its own in the perfect hash table");

}  // namespace

TokenKind find_keyword(std::string_view word) { return find_keyword(word, keyword_hash(word)); }

// Every word in the index has 2 to 20 letters: a word of another length finds no slot of its length.
TokenKind find_keyword(std::string_view word, uint64_t hash) { return keyword_index.find(word, hash); }

std::string_view keyword_word(TokenKind statement_code) {
    for (const Keyword& k : keyword_table)
        if (k.statement_code == statement_code) return k.word;
    return {};
}

std::span<const Keyword> all_keywords() { return keyword_table; }

}  // namespace vorn
