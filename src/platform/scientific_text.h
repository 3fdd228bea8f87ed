// A double in the scientific form of printf's "%.*e" (correctly rounded, the
// same text everywhere), through the fastest means the build's C++ library
// offers: to_chars where it formats doubles, the C library's printf in the
// WebAssembly build, whose C++ library does not.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace vorn::platform {

inline std::string_view scientific_text(double value, int precision, char (&buffer)[64]) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    return {buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1))};
#endif
}

}  // namespace vorn::platform
