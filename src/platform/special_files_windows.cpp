#include "platform/special_files.h"

namespace vorn::platform {

// Windows has no device that is always full, and its folders hold no socket
// a program here could make and a run then meet.
std::optional<std::filesystem::path> always_full_device() { return std::nullopt; }

std::error_code make_socket_file(const std::filesystem::path&) {
    return std::make_error_code(std::errc::function_not_supported);
}

// A sparse file needs the file system's own control call on each file; the
// tests that want one run on Linux.
std::error_code make_sparse_file(const std::filesystem::path&, std::uint64_t) {
    return std::make_error_code(std::errc::function_not_supported);
}

}  // namespace vorn::platform
