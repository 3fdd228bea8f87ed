// The punctuation a statement expects between its arguments: a token of one
// kind, or a numbered message at the token that stands there instead.
#pragma once

#include "lex/scanner.h"

namespace vorn {

// Reports `message` at the current token, unless the scanner has already refused
// the token; always false, for the caller to return.
bool refuse_token(Scanner& scanner, Message message);

// Whether the current token has the kind; otherwise reports `message` at the
// token (nothing more when the scanner has already refused the token).
bool expect_current(Scanner& scanner, TokenKind token_kind, Message message);
// Reads the next token, then as expect_current.
bool expect_next(Scanner& scanner, TokenKind token_kind, Message message);

}  // namespace vorn
