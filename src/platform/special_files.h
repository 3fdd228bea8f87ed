// Files of kinds some systems have and others lack, which the tests make to
// reach what a run does with them.
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace vorn::platform {

// A device every write to which fails for want of space; nothing where the system has none.
std::optional<std::filesystem::path> always_full_device();

// Makes a socket at `path`: a file that exists and is neither a regular file
// nor a directory. std::errc::function_not_supported where the system makes none.
std::error_code make_socket_file(const std::filesystem::path& path);

}  // namespace vorn::platform
