/*
 * Stores a name's bytes in the path as they stand, so bytes that are not UTF-8 survive.
 */
#include "platform/path_names.h"

namespace vorn::platform {

std::filesystem::path path_from_utf8(std::string_view name) { return std::filesystem::path(name); }

std::string utf8_from_path(const std::filesystem::path& path, bool generic) {
    return generic ? path.generic_string() : path.string();
}

}  // namespace vorn::platform
