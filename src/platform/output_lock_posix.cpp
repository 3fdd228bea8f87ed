#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output_lock.h"

namespace vorn::platform::output_lock_system {

// The folder itself is locked (flock, which belongs to the open folder, not to
// the process, so two runs of one process exclude each other too): there is no
// file to create first, and nothing a user deletes or replaces in the folder
// undoes the lock. Nobody but a run asks for this lock, so no reader waits on it.
system_files::NativeFile try_lock(const std::filesystem::path& folder, const std::filesystem::path&,
                                  std::error_code& error) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::error_code(errno, std::generic_category());
        return system_files::no_file;
    }
    int result;
    while ((result = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (result == 0) return descriptor;
    const int reason = errno;
    ::close(descriptor);
    error = reason == EWOULDBLOCK ? std::error_code() : std::error_code(reason, std::generic_category());
    return system_files::no_file;
}

void unlock(system_files::NativeFile file) { ::close(static_cast<int>(file)); }

}  // namespace vorn::platform::output_lock_system
