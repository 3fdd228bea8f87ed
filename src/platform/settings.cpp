/*
 * Builds one SettingsReading from environment variables, with the registry as the fallback. A
 * variable that is set and not empty settles its setting even when its text is bad: the default
 * stays, a warning is added and the registry is not asked. The two settings differ in timing: the
 * reset signature is read from the registry at once, while the expansion count is left as a
 * function that asks on each call.
 */
#include "platform/settings.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace vorn::platform {
namespace {

constexpr const char* io_expansion_variable = "ZR6_IOEXP";
constexpr const char* reset_signature_variable = "ZR6_RESET_SIGNATURE";
constexpr std::string_view io_expansion_value = "IOExp";
constexpr std::string_view reset_signature_value = "ResetSignature";

// A whole number as a setting is written: decimal, with "-" before a negative
// one, or hexadecimal after "0x"; nothing else around it.
std::optional<long long> setting_number(const std::string& text) {
    // More than two characters are required, so a bare "0x" is taken as decimal, stops at the x
    // and is refused.
    const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hexadecimal ? 2 : 0);
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign in base 16 too, so "0x-5" would otherwise pass as -5.
    if (hexadecimal && *begin == '-') return std::nullopt;
    long long number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number, hexadecimal ? 16 : 10);
    // Parsing must reach the end: "12a" stops after 12 and is refused. Empty text, a leading blank
    // or a "+" already fails in from_chars.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

std::string fallback_text(int fallback) { return "; " + std::to_string(fallback) + " is used\n"; }

std::string variable_warning(const char* name, const std::string& text, const char* wanted, int fallback) {
    return "vornc: warning: " + std::string(name) + " is \"" + text + "\", not " + wanted + fallback_text(fallback);
}

std::string registry_warning(std::string_view name, const std::string& problem, int fallback) {
    return "vornc: warning: the registry value " + std::string(name) + " under " + std::string(registry_key_name) +
           " " + problem + fallback_text(fallback);
}

// The value of a variable that is set and not empty.
std::optional<std::string> given(const VariableLookup& variable, const char* name) {
    std::optional<std::string> text = variable(name);
    if (text && text->empty()) return std::nullopt;
    return text;
}

void read_io_expansion(const VariableLookup& variable, const RegistryLookup& registry, SettingsReading& reading) {
    if (const auto text = given(variable, io_expansion_variable)) {
        const auto number = setting_number(*text);
        // Compared as long long before the cast, so 0x80000000 (2147483648) is refused while
        // -2147483648 passes.
        if (number && *number >= std::numeric_limits<int32_t>::min() &&
            *number <= std::numeric_limits<int32_t>::max()) {
            reading.settings.io_expansion_count = static_cast<int>(*number);
        } else {
            reading.warnings.push_back(
                variable_warning(io_expansion_variable, *text, "a 32-bit whole number", default_io_expansion_count));
        }
    } else if (registry) {
        // The lookup is copied into the function, which outlives this call and the reference
        // passed to it.
        reading.settings.read_io_expansion_count = [registry] {
            const RegistryDword count = registry(io_expansion_value);
            // The cast keeps the bits, so a stored 0xFFFFFFFF counts as -1. The other states give
            // the default silently, because the warnings were already handed back when this runs.
            return count.state == RegistryDword::State::value ? static_cast<int32_t>(count.value)
                                                              : default_io_expansion_count;
        };
    }
}

void read_reset_signature(const VariableLookup& variable, const RegistryLookup& registry, SettingsReading& reading) {
    constexpr const char* wanted = "a number from 0 to 255";
    if (const auto text = given(variable, reset_signature_variable)) {
        const auto number = setting_number(*text);
        if (number && *number >= 0 && *number <= 255) {
            reading.settings.reset_signature = static_cast<int>(*number);
        } else {
            reading.warnings.push_back(
                variable_warning(reset_signature_variable, *text, wanted, default_reset_signature));
        }
        return;
    }
    if (!registry) return;
    using enum RegistryDword::State;
    const RegistryDword signature = registry(reset_signature_value);
    std::string problem;
    switch (signature.state) {
    // A missing value is no problem to report: the default stays without a warning.
    case absent: return;
    case value:
        // The value is unsigned, so the upper bound is the whole range check.
        if (signature.value <= 255) {
            reading.settings.reset_signature = static_cast<int>(signature.value);
            return;
        }
        problem = "is " + std::to_string(signature.value) + ", not " + wanted;
        break;
    case unreadable: problem = "cannot be read"; break;
    case other_type: problem = "is not a REG_DWORD"; break;
    }
    reading.warnings.push_back(registry_warning(reset_signature_value, problem, default_reset_signature));
}

}  // namespace

SettingsReading read_settings(const VariableLookup& variable, const RegistryLookup& registry) {
    SettingsReading reading;
    read_io_expansion(variable, registry, reading);
    read_reset_signature(variable, registry, reading);
    return reading;
}

}  // namespace vorn::platform
