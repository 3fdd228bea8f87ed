#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/system_files.h"

namespace vorn::platform::system_files {
namespace {

namespace fs = std::filesystem;

// The error the last failing system call left; EIO when it left none.
std::error_code last_error() { return std::error_code(errno ? errno : EIO, std::generic_category()); }

int open_cut(const fs::path& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

int descriptor_of(NativeFile file) { return static_cast<int>(file); }

}  // namespace

NativeFile open_input(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return descriptor < 0 ? no_file : descriptor;
}

std::uint64_t size_hint(NativeFile file) {
    struct stat status;
    return ::fstat(descriptor_of(file), &status) == 0 && status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size)
                                                                             : 0;
}

std::optional<std::size_t> read_some(NativeFile file, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor_of(file), into, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return std::nullopt;
    }
}

std::error_code read_at(NativeFile file, std::uint64_t offset, char* into, std::size_t size, std::size_t& got) {
    for (;;) {
        errno = 0;
        const ssize_t read = ::pread(descriptor_of(file), into, size, static_cast<off_t>(offset));
        got = read > 0 ? static_cast<std::size_t>(read) : 0;
        if (read >= 0) return {};
        if (errno != EINTR) return last_error();
    }
}

std::error_code check_readable(const fs::path& path) {
    errno = 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return last_error();
    ::close(descriptor);
    return {};
}

std::error_code cut_to_nothing(const fs::path& path) {
    errno = 0;
    const int descriptor = open_cut(path);
    if (descriptor < 0) return last_error();
    return close(descriptor);
}

// A file that is cut to nothing and written again is, on ext4, written out to
// the disk as soon as it is closed (a guard for programs that replace a file's
// contents that way), and cutting the next run's file waits for that writing:
// several milliseconds of each run that follows another. So a regular file is
// written through a descriptor that never cut it: it is opened without cutting
// and cut through a second one, closed at once, while nothing is written (or
// left to the caller to cut so, later). Anything else (a pipe, a device) keeps
// nothing to cut and is written through the descriptor that opened it.
bool cuts_on_opening() { return false; }

NativeFile open_emptied(const fs::path& path, std::error_code& error, bool* readable, std::uint64_t* left_holding) {
    errno = 0;
    if (readable) *readable = false;
    if (left_holding) *left_holding = 0;
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat status;
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        // A file the user may write but not read is still written.
        if (readable) {
            if (const int both_ways = ::open(path.c_str(), O_RDWR | O_CLOEXEC); both_ways >= 0) {
                ::close(std::exchange(descriptor, both_ways));
                *readable = true;
            }
        }
        if (status.st_size > 0 && left_holding) {
            *left_holding = static_cast<std::uint64_t>(status.st_size);
        } else if (status.st_size > 0) {
            if (const std::error_code cutting = cut_to_nothing(path)) {
                ::close(descriptor);
                error = cutting;
                return no_file;
            }
        }
    }
    if (descriptor < 0) {
        error = last_error();
        return no_file;
    }
    error = {};
    return descriptor;
}

NativeFile open_scratch(std::error_code& error) {
    const fs::path folder = fs::temp_directory_path(error);
    if (error) return no_file;
    errno = 0;
    int descriptor = -1;
#ifdef O_TMPFILE
    descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (descriptor < 0) {
        // A system or file system without files of no name: a named one, its name removed at once.
        std::string name = (folder / "vornc-XXXXXX").string();
        descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor >= 0) ::unlink(name.c_str());
    }
    if (descriptor < 0) {
        error = last_error();
        return no_file;
    }
    error = {};
    return descriptor;
}

bool remove_file(const fs::path& path, std::error_code& error) {
    // Deleted at once, without a look first: unlink never takes a directory.
    error = {};
    errno = 0;
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    error = last_error();
    struct stat status;
    if (::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return true;
    error = {};  // a directory, or nothing that can be looked at
    return false;
}

std::error_code write_all(NativeFile file, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t put = ::write(descriptor_of(file), bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return last_error();
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return {};
}

std::error_code write_at(NativeFile file, std::uint64_t offset, std::string_view bytes) {
    // pwrite leaves the descriptor's own position, the end that appending goes on at.
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t put = ::pwrite(descriptor_of(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return last_error();
        bytes.remove_prefix(static_cast<size_t>(put));
        offset += static_cast<std::uint64_t>(put);
    }
    return {};
}

std::error_code close(NativeFile file) {
    errno = 0;
    return ::close(descriptor_of(file)) == 0 ? std::error_code{} : last_error();
}

// Names differ by case on disk here: a path that exists is named as it is.
fs::path with_actual_case(const fs::path&, const fs::path& path) { return path; }

std::error_code replace_contents(const fs::path& path, std::string_view bytes) {
    errno = 0;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return last_error();
    std::string beside = path.string() + ".vornc-XXXXXX";
    const int descriptor = ::mkstemp(beside.data());
    if (descriptor < 0) return last_error();
    std::error_code error;
    if (::fchmod(descriptor, status.st_mode & 07777) != 0) error = last_error();
    if (!error) error = write_all(descriptor, bytes);
    if (!error && ::fsync(descriptor) != 0) error = last_error();
    if (const std::error_code closing = close(descriptor); !error) error = closing;
    if (!error && ::rename(beside.c_str(), path.c_str()) != 0) error = last_error();
    if (error) ::unlink(beside.c_str());
    return error;
}

}  // namespace vorn::platform::system_files
