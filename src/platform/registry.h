// The controller's values in the system registry, under the key
// HKEY_CURRENT_USER\SOFTWARE\ZR6. A system without a registry has none.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vorn::platform {

inline constexpr std::string_view registry_key_name = "HKEY_CURRENT_USER\\SOFTWARE\\ZR6";

// What the registry holds under a value's name, read as a 32-bit value (REG_DWORD).
struct RegistryDword {
    enum class State : uint8_t {
        value,       // a REG_DWORD: `value`
        absent,      // no such key or value
        unreadable,  // there, but it could not be read
        other_type,  // there, of another type than REG_DWORD
    };
    State state = State::absent;
    uint32_t value = 0;
};

// The value `name` (ASCII) under the controller's key.
RegistryDword read_registry_dword(std::string_view name);

// Reads a value under the controller's key: read_registry_dword, or a test's stand-in.
using RegistryLookup = std::function<RegistryDword(std::string_view name)>;

}  // namespace vorn::platform
