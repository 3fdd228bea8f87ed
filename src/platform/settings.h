// Controller settings a run takes from its surroundings.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorn::platform {

struct Settings {
    int io_expansion_count = 0;  // ZR6_IOEXP: I/O expansion units fitted
    int reset_signature = 170;   // ZR6_RESET_SIGNATURE: the 8-bit word the reset command carries
};

// Looks a variable up by name; nothing when it is unset.
using VariableLookup = std::function<std::optional<std::string>(const std::string&)>;

// ZR6_IOEXP is a decimal number, 0 when unset or unreadable. ZR6_RESET_SIGNATURE
// is a number from 0 to 255 (decimal, or hexadecimal with 0x), 170 otherwise.
Settings read_settings(const VariableLookup& variable);

}  // namespace vorn::platform
