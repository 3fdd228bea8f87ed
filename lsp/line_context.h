// What surrounds a column of a source line, read from the line's text alone:
// the word under the cursor and the command whose parentheses hold it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lex/token_kinds.h"

namespace vorn::lsp {

struct WordSpan {
    int32_t begin = 0;  // byte columns, end one past the last byte
    int32_t end = 0;
    std::string_view text;
};

// The word (letters, digits, "_") that holds the byte column or ends right
// before it; nothing in a comment or between words.
std::optional<WordSpan> word_at(std::string_view line, int32_t column);

struct EnclosingCall {
    WordSpan name;           // the word before the innermost open "("
    int32_t argument = 0;    // which argument the column is in, from 0
};

// The innermost parenthesis still open at the byte column and the word before
// it; nothing in a comment (";" starts one, also inside quotes) or outside any
// parentheses.
std::optional<EnclosingCall> enclosing_call(std::string_view line, int32_t column);

struct CallArguments {
    WordSpan name;  // the word before "("
    struct Span {
        int32_t begin = 0;  // byte columns of the argument, blanks around it left out
        int32_t end = 0;
    };
    std::vector<Span> arguments;  // none for "()"; an argument may be empty ("a, , b")
};

// Every call on the line ("word(...)", nested ones too, one still open at the
// line's end included), inner ones before the calls that hold them; nothing
// in the comment, no "," or ")" inside quotes.
std::vector<CallArguments> calls_in(std::string_view line);

// The statement code of the line's first word when it is a keyword (in the
// keyword reference); NONE otherwise, also for a comment line.
TokenKind statement_code_of(std::string_view line);

// Lower case of ASCII letters, as the language compares words.
std::string lower_case(std::string_view text);
bool same_word(std::string_view a, std::string_view b);

}  // namespace vorn::lsp
