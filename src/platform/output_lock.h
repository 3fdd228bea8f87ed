// The lock a compiling run holds on the outputs that the runs of one folder
// share: the log, the status files and the files of a base name two programs
// may have in common. A run that finds the lock held waits, up to a bound, so
// that two runs take turns instead of writing over each other's files.
//
// The lock leaves no file behind and keeps no reader out (the front end reads
// the log and the listing while a run goes on). On POSIX it is a lock on the
// folder itself; on Windows, where a folder cannot be locked, on a byte of the
// log far beyond any end the file reaches, through a handle that lets everyone
// read and write the log but nobody delete it while the lock stands.
// output_lock_posix.cpp and output_lock_windows.cpp hold the system's side.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/system_files.h"

namespace vorn::platform {

class OutputLock {
public:
    enum class State {
        held,         // this object holds the lock until it goes
        busy,         // another holder kept it for the whole wait
        unavailable,  // the system cannot lock these outputs; error() says why
    };

    // Takes the lock on the outputs of `folder` (empty: the current folder),
    // whose log is `log_file`, trying again and again until `bound` has passed.
    static OutputLock take(const std::filesystem::path& folder, const std::filesystem::path& log_file,
                           std::chrono::milliseconds bound);

    State state() const { return state_; }
    const std::error_code& error() const { return error_; }

    OutputLock(OutputLock&& other) noexcept;
    OutputLock& operator=(OutputLock&& other) noexcept;
    ~OutputLock();  // gives the lock back

private:
    OutputLock(State state, system_files::NativeFile file, std::error_code error)
        : state_(state), file_(file), error_(error) {}
    void release();

    State state_;
    system_files::NativeFile file_;  // what holds the lock while it is held
    std::error_code error_;
};

// The system's side of the lock, one file per platform.
namespace output_lock_system {

// One attempt: the open file that holds the lock; no_file with no error when
// another holder has it, no_file with the system's reason when it cannot be had.
system_files::NativeFile try_lock(const std::filesystem::path& folder, const std::filesystem::path& log_file,
                                  std::error_code& error);

// Gives the lock back and closes what held it.
void unlock(system_files::NativeFile file);

}  // namespace output_lock_system

}  // namespace vorn::platform
