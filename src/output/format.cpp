/*
 * Formats into a stack buffer and allocates a larger one only when the result does not fit.
 */
#include "output/format.h"

#include <cstdarg>
#include <cstdio>

namespace vorn {

std::string format(const char* pattern, ...) {
    char small[256];
    va_list args;
    va_start(args, pattern);
    int length = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    if (length < 0) return {};
    if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The first vsnprintf used up the arguments, so the list must be started again before the
    // second pass.
    va_start(args, pattern);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    va_end(args);
    text.pop_back();
    return text;
}

}  // namespace vorn
