/*
 * Reports an error through the scanner or the context's diagnostics, then sets the scanner's token
 * kind to ERROR and returns false, so a caller can refuse and leave in one return statement. That
 * kind is also the state these functions share: refuse_token reads it before reporting, while the
 * others report whatever it holds.
 */
#include "compile/refusal.h"

namespace vorn {

SourcePlace token_place(const Scanner& scanner) {
    const SourcePosition at = scanner.token_position();
    return {at.column, at.line_number};
}

bool refuse_token(Scanner& scanner, Message message, std::optional<AcceptedRange> accepted) {
    if (scanner.kind != TokenKind::ERROR) scanner.report_error_at_token(message, accepted);
    scanner.kind = TokenKind::ERROR;
    return false;
}

bool refuse_here(Scanner& scanner, Message message) {
    scanner.report_error(message);
    scanner.kind = TokenKind::ERROR;
    return false;
}

bool refuse_argument(Scanner& scanner, Message message, const SourcePosition& argument) {
    if (argument.line_number == scanner.source_line_number)
        scanner.report_error_shown_at(message, argument);
    else
        scanner.report_error(message);
    scanner.kind = TokenKind::ERROR;
    return false;
}

bool refuse_at(Context& context, Message message, SourcePlace place) {
    Scanner& scanner = context.scanner;
    // A column alone can't name a place in another line, so the line numbers are compared first.
    if (place.line_number == scanner.source_line_number) {
        context.diagnostics.report_error(message, scanner.position_at(place.column));
        scanner.forget_token_text();
    } else {
        scanner.report_error(message);
    }
    scanner.kind = TokenKind::ERROR;
    return false;
}

}  // namespace vorn
