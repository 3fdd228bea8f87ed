// Files of a run, all named relative to the directory the run works in.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Texts that stand in for files: the key is the file's path (absolute, or
// relative to the directory); a text here shadows the file on disk.
using SourceOverlay = std::map<std::filesystem::path, std::string>;

// A file written front to back in pieces; closed when the object goes. One
// made by a directory whose writes are discarded takes every byte and keeps none.
class OutputFile {
public:
    bool append(std::string_view bytes);
    // Writes the bytes over what the file holds from `offset` on; appending goes on at the end.
    bool overwrite(std::size_t offset, std::string_view bytes);

private:
    friend class Directory;
    explicit OutputFile(std::FILE* file) : file_(file) {}
    std::unique_ptr<std::FILE, FileCloser> file_;
};

class Directory {
public:
    explicit Directory(std::filesystem::path root);

    // A directory read through an overlay (texts that shadow files), whose
    // writes all succeed and go nowhere: nothing on disk changes through it.
    static Directory read_only(std::filesystem::path root, const SourceOverlay& overlay);

    // Where a file name of the program lands: "\" separates directories,
    // a relative name is taken below the run's directory.
    std::filesystem::path path_of(std::string_view name) const;

    // Reads a whole file in text mode: a CR directly before an LF is dropped.
    // A name that does not exist as written is looked up ignoring case within
    // its directory (among the overlay's texts first). Nothing when the file
    // cannot be read.
    std::optional<std::string> read_text(std::string_view name) const;
    // The size in bytes of the file found as read_text finds it; 0 when there is none.
    std::size_t size_of(std::string_view name) const;

    // The file a name means, as a user working in the run's directory names it:
    // the file found (in its actual case), relative to the directory when it lies
    // below it. The name with "/" separators when there is no such file.
    std::string display_name(std::string_view name) const;

    // Creates (or truncates) the file under exactly this name and writes the bytes.
    bool write(std::string_view name, std::string_view bytes) const;

    // Creates (or truncates) the file under exactly this name, to be written in
    // pieces. Nothing when it cannot be created.
    std::optional<OutputFile> create(std::string_view name) const;

    // Deletes the file; a missing file is no error.
    void remove(std::string_view name) const;

    // The absolute path of the file a name means, as read_text finds it; the
    // path the name points at when there is no such file.
    std::filesystem::path resolved_path(std::string_view name) const;

    const std::filesystem::path& root() const { return root_; }

private:
    std::optional<std::filesystem::path> find(std::string_view name) const;
    const std::string* overlaid(const std::filesystem::path& path) const;
    std::filesystem::path root_;
    std::map<std::filesystem::path, const std::string*> overlay_;  // by absolute, normal path
    bool writes_discarded_ = false;
};

}  // namespace vorn::platform
