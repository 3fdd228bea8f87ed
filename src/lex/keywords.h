// The KeywordTable: every word of the language and its StatementCode.
#pragma once

#include <span>
#include <string_view>

namespace vorn {

enum class KeywordGroup { GENERAL, COMMAND };

struct Keyword {
    std::string_view word;  // lower case
    int statement_code;
    KeywordGroup group;
};

// The StatementCode of a lowercased word: general words of 2 to 20 letters first,
// then command words of 3 to 16 letters; 0 when the word is not in the table.
int find_keyword(std::string_view lowercased_word);

// Every keyword, in table order.
std::span<const Keyword> all_keywords();

// A word of the given StatementCode (the first in table order), for listings and
// dumps; empty when no word has that code.
std::string_view keyword_word(int statement_code);

}  // namespace vorn
