// The system calls under the run's files, one implementation per platform
// (system_files_posix.cpp, system_files_windows.cpp). Every file is read and
// written as bytes: nothing is translated on the way in or out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vorn::platform::system_files {

// An open output file: a descriptor on POSIX, a handle on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile no_file = -1;

// A file open for reading front to back, the same kind of descriptor or handle.
NativeFile open_input(const std::filesystem::path& path);

// How many bytes the system says an open file holds; 0 when it cannot tell.
// Only a hint of the room to read it into: the reads decide.
std::uint64_t size_hint(NativeFile file);

// Reads up to `size` bytes at the file's position into `into`: how many it
// read, 0 at the end; nothing when the read fails.
std::optional<std::size_t> read_some(NativeFile file, char* into, std::size_t size);

// Reads up to `size` bytes from `offset` on into `into`, whatever the file's
// position; `got` says how many it read, 0 at the end. What went wrong, if anything.
std::error_code read_at(NativeFile file, std::uint64_t offset, char* into, std::size_t size, std::size_t& got);

// What keeps a file that is there from being opened for reading; no error when nothing does.
std::error_code check_readable(const std::filesystem::path& path);

// The file under this path, created or cut to nothing, open for writing at its
// end; no_file on failure, and `error` says why. With `readable`, open for
// reading too where the file keeps what is written and may be read (a regular
// file, not a device or pipe), and `*readable` says whether it is. With
// `left_holding`, a regular file is not cut where the caller may gain by
// cutting it later (cut_to_nothing, before any other use of the file): this
// says how many bytes it holds from before (0 where it was cut here).
NativeFile open_emptied(const std::filesystem::path& path, std::error_code& error, bool* readable = nullptr,
                        std::uint64_t* left_holding = nullptr);
// Whether open_emptied always cuts a file itself (`left_holding` always 0 then).
bool cuts_on_opening();

// A scratch file of no name in the system's folder for temporary files, open
// for reading and writing, that the system deletes when it is closed (or the
// process ends): it leaves nothing behind. no_file on failure, and `error` says why.
NativeFile open_scratch(std::error_code& error);

// Creates the file or cuts it to nothing, and closes it again.
std::error_code cut_to_nothing(const std::filesystem::path& path);

// Deletes the file or link under this path, never a directory: whether one
// stood there (false for a directory or nothing), and, when it stays, `error` says why.
bool remove_file(const std::filesystem::path& path, std::error_code& error);

// Appends the bytes at the file's end.
std::error_code write_all(NativeFile file, std::string_view bytes);

// Writes the bytes over the file's contents from `offset` on; appending goes on at the end.
std::error_code write_at(NativeFile file, std::uint64_t offset, std::string_view bytes);

std::error_code close(NativeFile file);

// Replaces the contents of an existing file by the bytes at one stroke: they
// are written into a new file beside it, which then takes its name, so that a
// failure leaves the old contents whole. The file keeps its permissions.
std::error_code replace_contents(const std::filesystem::path& path, std::string_view bytes);

// The path with every part below `base` (the parts of `path` past it) in the
// case its entry has on disk, where the file system ignores case; the path as
// it is elsewhere.
std::filesystem::path with_actual_case(const std::filesystem::path& base, const std::filesystem::path& path);

}  // namespace vorn::platform::system_files
