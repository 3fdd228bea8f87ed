#include "platform/registry.h"

#include <string>

#include <windows.h>

namespace vorn::platform {

RegistryDword read_registry_dword(std::string_view name) {
    using enum RegistryDword::State;
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ZR6", 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND) return {absent};
    if (status != ERROR_SUCCESS) return {unreadable};
    const std::wstring wide_name(name.begin(), name.end());
    DWORD type = REG_NONE, data = 0, size = sizeof data;
    status = RegQueryValueExW(key, wide_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND) return {absent};
    // A value longer than a DWORD does not fit the buffer, but its type is still told.
    if ((status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && type != REG_DWORD) return {other_type};
    if (status != ERROR_SUCCESS || size != sizeof data) return {unreadable};
    return {value, data};
}

}  // namespace vorn::platform
