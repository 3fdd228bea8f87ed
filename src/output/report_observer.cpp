/*
 * Trims a message by narrowing the caller's view, so nothing is copied and the characters must
 * outlive the result.
 */
#include "output/report_observer.h"

namespace vorn {

std::string_view plain_text(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
    if (text.ends_with('.')) text.remove_suffix(1);
    return text;
}

}  // namespace vorn
