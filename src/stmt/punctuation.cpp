/*
 * Compares the current or next token with the expected kind; a mismatch is reported unless the
 * token is already ERROR.
 */
#include "stmt/punctuation.h"

namespace vorn {

bool expect_current(Scanner& scanner, int token_kind, int message) {
    if (scanner.kind == token_kind) return true;
    if (scanner.kind != ERROR) scanner.report_error_at_token(message);
    return false;
}

bool expect_next(Scanner& scanner, int token_kind, int message) {
    scanner.next_token();
    return expect_current(scanner, token_kind, message);
}

}  // namespace vorn
