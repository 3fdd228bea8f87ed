// A file of a run written front to back in pieces: what the listing and the
// download file write to, without the rest of the file system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace vorn::platform {

class Directory;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Closed when the object goes; Directory::create makes one. One made by a
// directory whose writes are discarded takes every byte and keeps none.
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

}  // namespace vorn::platform
