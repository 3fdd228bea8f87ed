/*
 * Builds the settings from variables found through the caller's lookup; a text that does not parse
 * or is out of range leaves the default standing.
 */
#include "platform/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vorn::platform {
namespace {

// strtol reports overflow only through errno, hence the reset; a leftover character, as in "12x",
// rejects the whole text.
std::optional<long> parse_whole_number(const std::optional<std::string>& text, int base) {
    if (!text || text->empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text->c_str(), &end, base);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace

Settings read_settings(const VariableLookup& variable) {
    Settings settings;
    if (auto count = parse_whole_number(variable("ZR6_IOEXP"), 10); count && *count >= INT_MIN && *count <= INT_MAX)
        settings.io_expansion_count = static_cast<int>(*count);
    // Base 0 lets the prefix choose the base: "0xAA" gives 170.
    if (auto signature = parse_whole_number(variable("ZR6_RESET_SIGNATURE"), 0); signature && *signature >= 0 && *signature <= 255)
        settings.reset_signature = static_cast<int>(*signature);
    return settings;
}

}  // namespace vorn::platform
