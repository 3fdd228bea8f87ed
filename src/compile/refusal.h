// Refusing a statement: an error report at a place in the source, after which
// the statement is cancelled (token kind ERROR: the statement loop passes over
// the rest of the line and emits nothing). Every statement compiler refuses
// through these; only the scanner refuses a token of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "compile/context.h"
#include "output/accepted_range.h"

namespace vorn {

// A place in the source that a later report can point at: the column the caret
// stands under, on a given line of the prepared program.
struct SourcePlace {
    int32_t column = 0;  // a report position: the caret goes under the character before it
    int32_t line_number = 0;
};

// Where the current token begins.
SourcePlace token_place(const Scanner& scanner);

// At the current token (the caret under its first character). A token the
// scanner has already refused keeps its own message alone. `accepted`: the
// range a refused number had to lie in. Always false, for the caller to return.
bool refuse_token(Scanner& scanner, Message message, std::optional<AcceptedRange> accepted = std::nullopt);

// At the current position: the caret under the character before the look-ahead.
bool refuse_here(Scanner& scanner, Message message);

// At the current position, as the listing and the log place it; shown to
// people under `argument`, the token of the value refused (from token_position()).
bool refuse_argument(Scanner& scanner, Message message, const SourcePosition& argument);

// At a place read earlier, or at the current position when the scanner has since
// left that line.
bool refuse_at(Context& context, Message message, SourcePlace place);

}  // namespace vorn
