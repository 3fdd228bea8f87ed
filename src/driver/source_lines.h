// The physical lines of the files a run read, as the text passes read them:
// a file is read again when one of its lines is first asked for, and the start
// of every 64th of its lines is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vorn {

class SourceLines {
public:
    explicit SourceLines(const platform::Directory& directory) : directory_(directory) {}

    // Line n (from 1) of file `file`, named `name`, with its line end; nothing when it is not there.
    std::optional<std::string_view> line(int32_t file, const std::string& name, int32_t line_number);

private:
    struct File {
        std::string text;
        std::vector<std::size_t> starts;  // of lines 1, 65, 129, ...
    };
    static constexpr int32_t lines_per_start = 64;

    const File* file(int32_t index, const std::string& name);

    const platform::Directory& directory_;
    std::vector<std::optional<File>> files_;
};

}  // namespace vorn
