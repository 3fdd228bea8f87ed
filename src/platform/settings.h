// Controller settings a run takes from its surroundings.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace vorn::platform {

inline constexpr int default_io_expansion_count = 0;
inline constexpr int default_reset_signature = 170;

struct Settings {
    int io_expansion_count = default_io_expansion_count;  // units fitted, while read_io_expansion_count is empty
    int reset_signature = default_reset_signature;        // the 8-bit word the reset command carries
    // Reads the count afresh each time a statement asks for it (the registry's
    // IOExp); empty: io_expansion_count holds it (ZR6_IOEXP, or the language
    // server's and the tests' own count).
    std::function<int()> read_io_expansion_count;

    int io_expansion() const { return read_io_expansion_count ? read_io_expansion_count() : io_expansion_count; }
};

// Looks a variable up by name; nothing when it is unset.
using VariableLookup = std::function<std::optional<std::string>(const std::string&)>;

struct SettingsReading {
    Settings settings;
    std::vector<std::string> warnings;  // for standard error, a line each
};

// Each setting comes from its environment variable when that is set and not
// empty, otherwise from its registry value (none without a registry lookup).
// Numbers are decimal, or hexadecimal after 0x.
// - ZR6_IOEXP, the registry's IOExp: a 32-bit integer; IOExp is read each
//   time a statement asks, and counts as 0 when it cannot be read or is no REG_DWORD.
// - ZR6_RESET_SIGNATURE, the registry's ResetSignature: 0 to 255, 170 by default.
// A variable that is no such number, or a ResetSignature there that cannot be
// read, is of another type or out of range, gives a warning and the default.
SettingsReading read_settings(const VariableLookup& variable, const RegistryLookup& registry);

}  // namespace vorn::platform
