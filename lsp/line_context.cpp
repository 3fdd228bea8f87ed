#include "line_context.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vorn::lsp {

namespace {

bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int32_t comment_start(std::string_view line) {
    const size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos ? static_cast<int32_t>(line.size()) : static_cast<int32_t>(semicolon);
}

WordSpan word_ending_at(std::string_view line, int32_t end) {
    int32_t begin = end;
    while (begin > 0 && is_word_character(line[begin - 1])) --begin;
    return {begin, end, line.substr(begin, end - begin)};
}

}  // namespace

std::optional<WordSpan> word_at(std::string_view line, int32_t column) {
    const int32_t limit = comment_start(line);
    if (column > limit) return std::nullopt;  // in the comment, even right after a word glued to its ";"
    column = std::max(column, 0);
    int32_t end = column;
    while (end < limit && is_word_character(line[end])) ++end;
    const WordSpan word = word_ending_at(line, end);
    if (word.begin == word.end) return std::nullopt;
    return word;
}

std::optional<EnclosingCall> enclosing_call(std::string_view line, int32_t column) {
    if (column < 0 || column > comment_start(line)) return std::nullopt;
    std::vector<EnclosingCall> open;
    bool in_text = false;
    for (int32_t i = 0; i < column; ++i) {
        const char c = line[i];
        if (c == '"') in_text = !in_text;
        if (in_text) continue;
        if (c == '(') {
            int32_t name_end = i;
            while (name_end > 0 && (line[name_end - 1] == ' ' || line[name_end - 1] == '\t')) --name_end;
            open.push_back({word_ending_at(line, name_end), 0});
        } else if (c == ')' && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty()) {
            ++open.back().argument;
        }
    }
    if (open.empty() || open.back().name.begin == open.back().name.end) return std::nullopt;
    return open.back();
}

std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace vorn::lsp
