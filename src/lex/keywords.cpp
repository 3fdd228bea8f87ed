#include "lex/keywords.h"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

constexpr Keyword keyword_table[] = {
#define KEYWORD(word, code, group) {word, code, KeywordGroup::group},
#include "lex/keywords.def"
#undef KEYWORD
};

constexpr size_t longest_general = 20;
constexpr size_t longest_command = 16;

// The words of one group ordered by length, then by text, so that a lookup is a
// binary search within the words of its length.
struct LengthIndex {
    std::array<Keyword, std::size(keyword_table)> words{};
    std::array<size_t, longest_general + 2> first_of_length{};  // words[first[L] .. first[L+1]) have length L
    size_t count = 0;
};

constexpr LengthIndex make_index(KeywordGroup group) {
    LengthIndex index;
    for (const Keyword& k : keyword_table)
        if (k.group == group) index.words[index.count++] = k;
    std::sort(index.words.begin(), index.words.begin() + static_cast<std::ptrdiff_t>(index.count),
              [](const Keyword& a, const Keyword& b) {
                  return a.word.size() != b.word.size() ? a.word.size() < b.word.size() : a.word < b.word;
              });
    size_t at = 0;
    for (size_t length = 0; length < index.first_of_length.size(); ++length) {
        while (at < index.count && index.words[at].word.size() < length) ++at;
        index.first_of_length[length] = at;
    }
    return index;
}

constexpr LengthIndex general_words = make_index(KeywordGroup::GENERAL);
constexpr LengthIndex command_words = make_index(KeywordGroup::COMMAND);

int find_in(const LengthIndex& index, std::string_view word) {
    auto first = index.words.begin() + static_cast<std::ptrdiff_t>(index.first_of_length[word.size()]);
    auto last = index.words.begin() + static_cast<std::ptrdiff_t>(index.first_of_length[word.size() + 1]);
    auto found = std::lower_bound(first, last, word, [](const Keyword& k, std::string_view w) { return k.word < w; });
    return (found != last && found->word == word) ? found->statement_code : 0;
}

}  // namespace

int find_keyword(std::string_view word) {
    size_t length = word.size();
    if (length >= 2 && length <= longest_general) {
        if (int code = find_in(general_words, word)) return code;
    }
    if (length >= 3 && length <= longest_command) return find_in(command_words, word);
    return 0;
}

std::string_view keyword_word(int statement_code) {
    for (const Keyword& k : keyword_table)
        if (k.statement_code == statement_code) return k.word;
    return {};
}

}  // namespace vorn
