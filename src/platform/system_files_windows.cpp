#include <windows.h>

#include <algorithm>

#include "platform/system_files.h"

namespace vorn::platform::system_files {
namespace {

namespace fs = std::filesystem;

// The system's errors that have a portable meaning, so that a message names
// them in the same words as on Linux (the log and standard error show them).
struct PortableError {
    DWORD code;
    std::errc meaning;
};
constexpr PortableError portable_errors[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_INVALID_NAME, std::errc::no_such_file_or_directory},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_SHARING_VIOLATION, std::errc::permission_denied},
    {ERROR_LOCK_VIOLATION, std::errc::permission_denied},
    {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
    {ERROR_NOT_ENOUGH_MEMORY, std::errc::not_enough_memory},
    {ERROR_OUTOFMEMORY, std::errc::not_enough_memory},
};

std::error_code error_of(DWORD code) {
    for (const PortableError& error : portable_errors)
        if (error.code == code) return std::make_error_code(error.meaning);
    return std::error_code(static_cast<int>(code), std::system_category());
}

// What the last failing call of the system left (ERROR_WRITE_FAULT when it left
// nothing); a file refused because a folder stands in its place is one.
std::error_code last_error(const fs::path* path = nullptr) {
    const DWORD code = GetLastError();
    std::error_code ec;
    if (code == ERROR_ACCESS_DENIED && path && fs::is_directory(*path, ec))
        return std::make_error_code(std::errc::is_a_directory);
    return error_of(code ? code : ERROR_WRITE_FAULT);
}

HANDLE handle_of(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

// Other programs (an editor, the front end reading the listing) may read,
// write, rename and delete a file while the run has it open, as with the C
// runtime's files.
constexpr DWORD shared_with_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open_for_reading(const fs::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, shared_with_all, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Writes all bytes at the handle's position, or at `offset` when one is given.
std::error_code write_bytes(HANDLE handle, std::string_view bytes, const std::uint64_t* offset) {
    std::uint64_t at = offset ? *offset : 0;
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data(), piece, &put, offset ? &place : nullptr)) return last_error();
        if (put == 0) return error_of(ERROR_WRITE_FAULT);
        bytes.remove_prefix(put);
        at += put;
    }
    return {};
}

}  // namespace

NativeFile open_input(const fs::path& path) {
    const HANDLE handle = open_for_reading(path);
    return handle == INVALID_HANDLE_VALUE ? no_file : reinterpret_cast<NativeFile>(handle);
}

std::uint64_t size_hint(NativeFile file) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_of(file), &size) && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

std::optional<std::size_t> read_some(NativeFile file, char* into, std::size_t size) {
    // One read takes a DWORD's count; a gigabyte at a time stays well inside it.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    DWORD got = 0;
    if (!ReadFile(handle_of(file), into, wanted, &got, nullptr)) return std::nullopt;
    return got;
}

std::error_code read_at(NativeFile file, std::uint64_t offset, char* into, std::size_t size, std::size_t& got) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    got = 0;
    // A synchronous handle reports a read from the end on as ERROR_HANDLE_EOF.
    if (!ReadFile(handle_of(file), into, wanted, &read, &place))
        return GetLastError() == ERROR_HANDLE_EOF ? std::error_code{} : last_error();
    got = read;
    return {};
}

std::error_code check_readable(const fs::path& path) {
    const HANDLE handle = open_for_reading(path);
    if (handle == INVALID_HANDLE_VALUE) return last_error(&path);
    CloseHandle(handle);
    return {};
}

// Cut on opening: the system frees a file's old contents without the run waiting for it.
bool cuts_on_opening() { return true; }

NativeFile open_emptied(const fs::path& path, std::error_code& error, bool* readable, std::uint64_t* left_holding) {
    if (left_holding) *left_holding = 0;
    auto open = [&](DWORD access) {
        return CreateFileW(path.c_str(), access, shared_with_all, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // A file the user may write but not read is still written.
    HANDLE handle = readable ? open(GENERIC_READ | GENERIC_WRITE) : INVALID_HANDLE_VALUE;
    const bool read_too = handle != INVALID_HANDLE_VALUE;
    if (!read_too) handle = open(GENERIC_WRITE);
    if (readable) *readable = read_too && GetFileType(handle) == FILE_TYPE_DISK;
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_error(&path);
        return no_file;
    }
    error = {};
    return reinterpret_cast<NativeFile>(handle);
}

bool remove_file(const fs::path& path, std::error_code& error) {
    const fs::file_type type = fs::symlink_status(path, error).type();
    error.clear();
    if (type == fs::file_type::not_found || type == fs::file_type::none || type == fs::file_type::directory)
        return false;
    fs::remove(path, error);
    return true;
}

NativeFile open_scratch(std::error_code& error) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"vrn", 0, name)) {
        error = last_error();
        return no_file;
    }
    const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, shared_with_all, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_error();
        DeleteFileW(name);
        return no_file;
    }
    error = {};
    return reinterpret_cast<NativeFile>(handle);
}

std::error_code cut_to_nothing(const fs::path& path) {
    std::error_code error;
    const NativeFile file = open_emptied(path, error);
    return file == no_file ? error : close(file);
}

std::error_code write_all(NativeFile file, std::string_view bytes) { return write_bytes(handle_of(file), bytes, nullptr); }

std::error_code write_at(NativeFile file, std::uint64_t offset, std::string_view bytes) {
    // A write at an offset moves the handle's position past it: appending goes on at the end.
    if (auto error = write_bytes(handle_of(file), bytes, &offset)) return error;
    LARGE_INTEGER none{};
    if (!SetFilePointerEx(handle_of(file), none, nullptr, FILE_END)) return last_error();
    return {};
}

std::error_code close(NativeFile file) {
    return CloseHandle(handle_of(file)) ? std::error_code{} : last_error();
}

fs::path with_actual_case(const fs::path& base, const fs::path& path) {
    fs::path relative = path.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return path;
    fs::path actual = base;
    for (const fs::path& part : relative) {
        actual /= part;
        if (part == "." || part == "..") continue;
        WIN32_FIND_DATAW entry;
        const HANDLE found = FindFirstFileW(actual.c_str(), &entry);
        if (found == INVALID_HANDLE_VALUE) return path;
        FindClose(found);
        actual.replace_filename(entry.cFileName);
    }
    return actual;
}

std::error_code replace_contents(const fs::path& path, std::string_view bytes) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error(&path);
    fs::path beside = path;
    beside += L".vornc-new";
    const HANDLE handle =
        CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes & FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error(&beside);
    std::error_code error = write_bytes(handle, bytes, nullptr);
    if (!error && !FlushFileBuffers(handle)) error = last_error();
    if (!CloseHandle(handle) && !error) error = last_error();
    if (!error && !MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = last_error(&path);
    if (error) DeleteFileW(beside.c_str());
    return error;
}

}  // namespace vorn::platform::system_files
