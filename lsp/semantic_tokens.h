// The colours an editor's grammar cannot know: the labels, defines and macros
// of the last check at their definitions and uses, and every other word the
// scanner reads, coloured by its keyword family. A word in a comment or in a
// string is none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// The legend: a token type's number is its place in the list. "define",
// "macro" and "label", then one type per family of the keyword reference
// ("state variable": "stateVariable"), in the order the families first appear.
const std::vector<std::string>& semantic_token_types();
// The one modifier: a label, define or macro where it is defined.
const std::vector<std::string>& semantic_token_modifiers();

struct SemanticToken {
    int32_t line = 0;   // from 0
    int32_t begin = 0;  // byte columns, `end` one past the last byte
    int32_t end = 0;
    int32_t type = 0;   // index into semantic_token_types()
    bool declaration = false;
};

// The tokens of the lines from `first_line` to `last_line`, in the order of the text.
std::vector<SemanticToken> semantic_tokens(const DocumentView& view, int32_t first_line, int32_t last_line);

// The protocol's encoding: five numbers a token, its line and start relative to
// the token before it, its length in UTF-16 units, its type and its modifiers.
std::vector<uint32_t> encoded_tokens(const SourceText& text, const std::vector<SemanticToken>& tokens);

}  // namespace vorn::lsp
