// Text between the program's UTF-8 and the UTF-16 of the Windows API; only the
// Windows files of this folder include it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorn::platform {

// The UTF-16 form of bytes in a code page; with `strict`, nothing when a byte
// sequence is not valid in it.
inline std::wstring wide_from(std::string_view bytes, UINT code_page, bool strict) {
    if (bytes.empty()) return {};
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

// UTF-8 of UTF-16 text; an unpaired surrogate becomes U+FFFD rather than stopping the conversion.
inline std::string utf8_from_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace vorn::platform
