// The punctuation a statement expects between its arguments: a token of one
// kind, or a numbered message at the token that stands there instead.
#pragma once

#include "compile/refusal.h"

namespace vorn {

// Whether the current token has the kind; otherwise reports `message` at the
// token (nothing more when the scanner has already refused the token).
bool expect_current(Scanner& scanner, TokenKind token_kind, Message message);
// Reads the next token, then as expect_current.
bool expect_next(Scanner& scanner, TokenKind token_kind, Message message);

}  // namespace vorn
