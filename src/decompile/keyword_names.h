// The words of the language by their StatementCode, from lex/keywords.def (the
// first word of each code: an alias is never written back).
#pragma once

#include <string_view>

#include "lex/token_kinds.h"

namespace vorn::decompile {

std::string_view keyword_text(TokenKind kind);

// kind_at(first, offset) as its word: "pos3" for (POS1, 2).
inline std::string_view keyword_text(TokenKind first, int offset) { return keyword_text(kind_at(first, offset)); }

}  // namespace vorn::decompile
