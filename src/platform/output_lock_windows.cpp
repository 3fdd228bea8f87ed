#include <windows.h>

#include "platform/output_lock.h"

namespace vorn::platform::output_lock_system {
namespace {

// Byte 2^62 of the log: no log reaches it, and Windows keeps every other
// handle from the bytes a lock covers, so a lock there stands in nobody's way.
constexpr DWORD locked_byte_offset_high = DWORD{1} << 30;

std::error_code system_error(DWORD code) { return std::error_code(static_cast<int>(code), std::system_category()); }

}  // namespace

// A folder cannot be locked, so a byte of its log is, through a handle that
// reads only and shares reading and writing (the run writes its log through a
// handle of its own, the front end reads it) but not deleting: the log cannot
// be deleted or replaced while the lock stands. A log that is not there yet is
// created, empty, as the run is about to create it.
system_files::NativeFile try_lock(const std::filesystem::path&, const std::filesystem::path& log_file,
                                  std::error_code& error) {
    const HANDLE handle = CreateFileW(log_file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A program that holds the log open without sharing it is waited for, as a run is.
        error = code == ERROR_SHARING_VIOLATION ? std::error_code() : system_error(code);
        return system_files::no_file;
    }
    OVERLAPPED place{};
    place.OffsetHigh = locked_byte_offset_high;
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place))
        return reinterpret_cast<system_files::NativeFile>(handle);
    const DWORD code = GetLastError();
    CloseHandle(handle);
    error = code == ERROR_LOCK_VIOLATION ? std::error_code() : system_error(code);
    return system_files::no_file;
}

void unlock(system_files::NativeFile file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(file);
    OVERLAPPED place{};
    place.OffsetHigh = locked_byte_offset_high;
    UnlockFileEx(handle, 0, 1, 0, &place);
    CloseHandle(handle);
}

}  // namespace vorn::platform::output_lock_system
