/*
 * Makes special files through POSIX calls and reports failures as error codes. The two makers
 * close their descriptor before returning, so only the file on disk remains.
 */
#include "platform/special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::platform {

std::optional<std::filesystem::path> always_full_device() {
    std::error_code error;
    if (std::filesystem::exists("/dev/full", error)) return "/dev/full";
    return std::nullopt;
}

std::error_code make_socket_file(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison leaves room for the terminating zero that strcpy writes: with Linux's
    // 108-byte sun_path, 107 bytes pass and 108 are refused.
    if (path.native().size() >= sizeof address.sun_path) return std::make_error_code(std::errc::filename_too_long);
    std::strcpy(address.sun_path, path.c_str());
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (handle < 0) return {errno, std::generic_category()};
    std::error_code error;
    // Binding creates the file, which stays after the close; errno is saved first because close
    // may change it.
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        error = {errno, std::generic_category()};
    ::close(handle);
    return error;
}

std::error_code make_sparse_file(const std::filesystem::path& path, std::uint64_t size) {
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) return {errno, std::generic_category()};
    std::error_code error;
    struct stat status;
    // ftruncate extends the empty file without writing data, and st_blocks counts units of 512
    // bytes. A size of 0 ends as not supported, since 0 >= 0.
    if (::ftruncate(handle, static_cast<off_t>(size)) != 0 || ::fstat(handle, &status) != 0)
        error = {errno, std::generic_category()};
    else if (static_cast<std::uint64_t>(status.st_blocks) * 512 >= size)  // the zeros take their room
        error = std::make_error_code(std::errc::function_not_supported);
    ::close(handle);
    if (error) ::unlink(path.c_str());
    // A size too large for the file system, or negative once cast to off_t, is reported as missing
    // support too.
    if (error == std::errc::file_too_large || error == std::errc::invalid_argument)
        error = std::make_error_code(std::errc::function_not_supported);
    return error;
}

}  // namespace vorn::platform
