// Which of a command's arguments, in the keyword reference, stands at a place
// of its argument list.
#pragma once

#include <cstdint>

#include "reference/keyword_reference.h"

namespace vorn::lsp {

// The argument index for the place in the list, from 0: past the end a
// repeating group cycles, otherwise the last argument stays.
int32_t active_argument(const KeywordReference& keyword, int32_t place);

// The argument at the place; null where the keyword takes none or the list
// has gone past its last argument, which does not repeat.
const ArgumentReference* argument_at(const KeywordReference& keyword, int32_t place);

}  // namespace vorn::lsp
