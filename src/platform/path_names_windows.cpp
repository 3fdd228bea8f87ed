/*
 * Converts names to UTF-16 paths and back.
 */
#include "platform/path_names.h"

#include "platform/wide_text_windows.h"

namespace vorn::platform {

std::filesystem::path path_from_utf8(std::string_view name) {
    std::wstring wide = wide_from(name, CP_UTF8, true);
    // An empty result counts as failed UTF-8 only when the name had bytes, so an empty name stays
    // an empty path.
    if (wide.empty() && !name.empty()) wide = wide_from(name, CP_ACP, false);
    return std::filesystem::path(std::move(wide));
}

std::string utf8_from_path(const std::filesystem::path& path, bool generic) {
    return utf8_from_wide(generic ? path.generic_wstring() : path.wstring());
}

}  // namespace vorn::platform
