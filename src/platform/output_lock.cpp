/*
 * Asks the system's side for the lock again and again until it is had, refused with a reason, or
 * the bound has passed. The open file in file_ is the lock itself. Moving hands it on and leaves
 * no_file behind, so release gives each lock back once.
 */
#include "platform/output_lock.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace vorn::platform {

OutputLock OutputLock::take(const std::filesystem::path& folder, const std::filesystem::path& log_file,
                            std::chrono::milliseconds bound) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + bound;
    // Short pauses first, as most runs take milliseconds; longer ones while a large program compiles.
    constexpr std::chrono::milliseconds longest_pause{32};
    std::chrono::milliseconds pause{1};
    for (;;) {
        std::error_code error;
        const system_files::NativeFile file =
            output_lock_system::try_lock(folder.empty() ? std::filesystem::path(".") : folder, log_file, error);
        if (file != system_files::no_file) return OutputLock(State::held, file, {});
        // A lock held elsewhere comes back without an error, so an error ends the wait at once.
        if (error) return OutputLock(State::unavailable, system_files::no_file, error);
        const clock::time_point now = clock::now();
        // Tested after the attempt, so a bound of zero still tries once. With 10 ms the pauses are
        // about 1, 2, 4 and 3, the last cut to the deadline, and one more try follows.
        if (now >= deadline) return OutputLock(State::busy, system_files::no_file, {});
        std::this_thread::sleep_for(std::min<clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, longest_pause);
    }
}

OutputLock::OutputLock(OutputLock&& other) noexcept
    : state_(other.state_), file_(std::exchange(other.file_, system_files::no_file)), error_(other.error_) {}

OutputLock& OutputLock::operator=(OutputLock&& other) noexcept {
    if (this != &other) {
        release();
        state_ = other.state_;
        file_ = std::exchange(other.file_, system_files::no_file);
        error_ = other.error_;
    }
    return *this;
}

OutputLock::~OutputLock() { release(); }

void OutputLock::release() {
    if (file_ != system_files::no_file) output_lock_system::unlock(std::exchange(file_, system_files::no_file));
}

}  // namespace vorn::platform
