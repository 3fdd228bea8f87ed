/*
 * Reads words and calls out of a single line by scanning its characters, with no parser state
 * carried over from other lines. Every scan stops at the first ";" at the latest. One walk over
 * parentheses and commas reports to callbacks, and both call queries keep a stack of open
 * parentheses on top of it: one stops at the cursor and looks at the innermost entry, the other
 * runs to the end and collects argument spans.
 */
#include "line_context.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "reference/keyword_reference.h"

namespace vorn::lsp {

namespace {

// The cast matters: std::isalnum is undefined for a negative char, which a byte beyond ASCII can
// be.
bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int32_t comment_start(std::string_view line) {
    const size_t semicolon = line.find(';');
    return semicolon == std::string_view::npos ? static_cast<int32_t>(line.size()) : static_cast<int32_t>(semicolon);
}

WordSpan word_ending_at(std::string_view line, int32_t end) {
    int32_t begin = end;
    while (begin > 0 && is_word_character(line[begin - 1])) --begin;
    // The text is a view into the line, so a span is usable only as long as the line's characters
    // live. It is empty when no word character stands right before the end.
    return {begin, end, line.substr(begin, end - begin)};
}

}  // namespace

std::optional<WordSpan> word_at(std::string_view line, int32_t column) {
    const int32_t limit = comment_start(line);
    if (column > limit) return std::nullopt;  // in the comment, even right after a word glued to its ";"
    column = std::max(column, 0);
    int32_t end = column;
    while (end < limit && is_word_character(line[end])) ++end;
    // The end has moved right to the word's last character, so walking back from there finds the
    // whole word even when the column was in its middle.
    const WordSpan word = word_ending_at(line, end);
    if (word.begin == word.end) return std::nullopt;
    return word;
}

namespace {

// Walks the parentheses and commas of a line up to `limit`, outside quoted
// texts; an opening one comes with the word written before it.
template <typename Open, typename Comma, typename Close>
void walk_calls(std::string_view line, int32_t limit, Open on_open, Comma on_comma, Close on_close) {
    bool in_text = false;
    for (int32_t i = 0; i < limit; ++i) {
        const char c = line[i];
        if (c == '"') in_text = !in_text;
        if (in_text) continue;
        if (c == '(') {
            // Blanks between the word and its "(" are passed over, so "f (" names f just as "f("
            // does.
            int32_t name_end = i;
            while (name_end > 0 && (line[name_end - 1] == ' ' || line[name_end - 1] == '\t')) --name_end;
            on_open(i, word_ending_at(line, name_end));
        } else if (c == ',') {
            on_comma(i);
        } else if (c == ')') {
            on_close(i);
        }
    }
}

}  // namespace

std::optional<EnclosingCall> enclosing_call(std::string_view line, int32_t column) {
    if (column < 0 || column > comment_start(line)) return std::nullopt;
    std::vector<EnclosingCall> open;
    // The character at the column itself is not walked. In "f(a, g(b), c" at column 11, g has been
    // opened and closed again and f has seen two commas, so the answer is f with argument 2.
    walk_calls(
        line, column, [&](int32_t, WordSpan name) { open.push_back({name, 0}); },
        [&](int32_t) {
            if (!open.empty()) ++open.back().argument;
        },
        [&](int32_t) {
            if (!open.empty()) open.pop_back();
        });
    // Parentheses without a word before them give nothing, even when a named call encloses them.
    if (open.empty() || open.back().name.begin == open.back().name.end) return std::nullopt;
    return open.back();
}

std::vector<CallArguments> calls_in(std::string_view line) {
    const int32_t limit = comment_start(line);
    std::vector<CallArguments> calls, open;
    // Grows and shrinks in step with the stack of open calls; its last entry belongs to the
    // innermost one.
    std::vector<int32_t> argument_starts;  // of each open call's current argument
    const auto close_argument = [&](int32_t end) {
        int32_t begin = argument_starts.back();
        while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
        while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
        open.back().arguments.push_back({begin, end});
    };
    const auto close_call = [&](int32_t end) {
        close_argument(end);
        CallArguments call = std::move(open.back());
        open.pop_back();
        argument_starts.pop_back();
        // A closing always records a last argument, so "()" arrives here with one empty span,
        // which is dropped to mean no arguments.
        if (call.arguments.size() == 1 && call.arguments[0].begin == call.arguments[0].end) call.arguments.clear();
        // Nameless parentheses are left out only now: while open they took their own commas, so
        // "f(a, (b, c))" gives f two arguments, not three.
        if (call.name.begin != call.name.end) calls.push_back(std::move(call));
    };
    walk_calls(
        line, limit,
        [&](int32_t at, WordSpan name) {
            open.push_back({name, {}});
            argument_starts.push_back(at + 1);
        },
        [&](int32_t at) {
            if (open.empty()) return;
            close_argument(at);
            argument_starts.back() = at + 1;
        },
        [&](int32_t at) {
            if (!open.empty()) close_call(at);
        });
    while (!open.empty()) close_call(limit);
    return calls;
}

TokenKind statement_code_of(std::string_view line) {
    line = line.substr(0, static_cast<size_t>(comment_start(line)));
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return TokenKind::NONE;
    const auto word = word_at(line, static_cast<int32_t>(begin));
    if (!word || word->begin != static_cast<int32_t>(begin)) return TokenKind::NONE;
    const KeywordReference* keyword = find_keyword_reference(word->text);
    return keyword ? keyword->statement : TokenKind::NONE;
}

std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool same_word(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace vorn::lsp
