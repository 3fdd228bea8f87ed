// Files of kinds some systems have and others lack, which the tests make to
// reach what a run does with them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vorn::platform {

// A device every write to which fails for want of space; nothing where the system has none.
std::optional<std::filesystem::path> always_full_device();

// Makes a socket at `path`: a file that exists and is neither a regular file
// nor a directory. std::errc::function_not_supported where the system makes none.
std::error_code make_socket_file(const std::filesystem::path& path);

// Makes a file of `size` zero bytes that takes next to no room on disk, as a
// file system that keeps sparse files does; std::errc::function_not_supported
// (and no file) where the file system keeps the zeros.
std::error_code make_sparse_file(const std::filesystem::path& path, std::uint64_t size);

}  // namespace vorn::platform
