/*
 * Turns lex/keywords.def into an array indexed by statement code, built at compile time, so that
 * finding a word is a bounds check and one read; a code without a word gives an empty view.
 */
#include "decompile/keyword_names.h"

#include <array>
#include <utility>

namespace vorn::decompile {
namespace {

constexpr std::pair<TokenKind, std::string_view> keywords[] = {
#define KEYWORD(word, statement_code, identifier, group) {TokenKind::identifier, word},
#define ALIAS(word, identifier, group)
#include "lex/keywords.def"
#undef KEYWORD
#undef ALIAS
};

// Must be at least the largest keyword code: a larger one would index past the array and stop the
// constant evaluation.
constexpr int highest_code = 420;

constexpr auto words_by_code = [] {
    std::array<std::string_view, highest_code + 1> words{};
    for (const auto& [kind, word] : keywords) words[static_cast<size_t>(kind)] = word;
    return words;
}();

}  // namespace

std::string_view keyword_text(TokenKind kind) {
    const auto code = static_cast<size_t>(kind);
    return code < words_by_code.size() ? words_by_code[code] : std::string_view{};
}

}  // namespace vorn::decompile
