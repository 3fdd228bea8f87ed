// File names as the program holds them (UTF-8 text) and as the system takes
// them. On Linux a name is its bytes; on Windows the system's names are UTF-16,
// and a name's bytes that are not UTF-8 are read in the system's ANSI code page,
// as a program written there would mean them. Neither direction throws.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::platform {

// The path a file name of the program or the command line means, unchanged otherwise.
std::filesystem::path path_from_utf8(std::string_view name);

// A path as UTF-8 text, for messages, listings and comparisons; with `/`
// between folders when `generic` is set.
std::string utf8_from_path(const std::filesystem::path& path, bool generic = false);

}  // namespace vorn::platform
