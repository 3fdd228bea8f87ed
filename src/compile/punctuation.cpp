/*
 * Tests tokens by kind and hands a mismatch to refuse_token, so a failed test also leaves the
 * scanner's kind at ERROR.
 */
#include "compile/punctuation.h"

namespace vorn {

bool expect_current(Scanner& scanner, TokenKind token_kind, Message message) {
    return scanner.kind == token_kind || refuse_token(scanner, message);
}

bool expect_next(Scanner& scanner, TokenKind token_kind, Message message) {
    scanner.next_token();
    return expect_current(scanner, token_kind, message);
}

}  // namespace vorn
