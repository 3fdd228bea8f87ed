/*
 * Maps a place in a call's list to an entry of the keyword's arguments, as an index or as a
 * pointer.
 */
#include "keyword_arguments.h"

#include <algorithm>

namespace vorn::lsp {

int32_t active_argument(const KeywordReference& keyword, int32_t place) {
    const int32_t count = static_cast<int32_t>(keyword.arguments.size());
    if (place < count) return place;
    if (keyword.repeated_from < 0) return std::max(count - 1, 0);
    // With 4 arguments repeating from 2, places 4, 5 and 6 give 2, 3 and 2. repeated_from must be
    // below count, or the remainder would divide by zero.
    return keyword.repeated_from + (place - keyword.repeated_from) % (count - keyword.repeated_from);
}

const ArgumentReference* argument_at(const KeywordReference& keyword, int32_t place) {
    const int32_t count = static_cast<int32_t>(keyword.arguments.size());
    if (count == 0 || place < 0 || (place >= count && keyword.repeated_from < 0)) return nullptr;
    return &keyword.arguments[static_cast<size_t>(active_argument(keyword, place))];
}

}  // namespace vorn::lsp
