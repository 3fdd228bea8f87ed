#include "platform/path_names.h"

#include <windows.h>

namespace vorn::platform {
namespace {

// The UTF-16 form of bytes in a code page; `strict` refuses bytes that are not valid in it.
std::wstring wide_from(std::string_view bytes, UINT code_page, bool strict) {
    if (bytes.empty()) return {};
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::filesystem::path path_from_utf8(std::string_view name) {
    std::wstring wide = wide_from(name, CP_UTF8, true);
    if (wide.empty() && !name.empty()) wide = wide_from(name, CP_ACP, false);
    return std::filesystem::path(std::move(wide));
}

std::string utf8_from_path(const std::filesystem::path& path, bool generic) {
    const std::wstring wide = generic ? path.generic_wstring() : path.wstring();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // An unpaired surrogate becomes U+FFFD rather than stopping the conversion.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace vorn::platform
