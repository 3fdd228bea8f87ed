// The physical lines of the files a run read, as the text passes read them,
// each read from its file when it is asked for (platform/text_lines.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text_lines.h"

namespace vorn {

class SourceLines {
public:
    explicit SourceLines(const platform::Directory& directory) : directory_(directory) {}

    // Line n (from 1) of file `file`, named `name`, with its line end; nothing when it is not there.
    std::optional<std::string> line(int32_t file, const std::string& name, int32_t line_number);

private:
    const platform::Directory& directory_;
    std::vector<std::optional<platform::TextLines>> files_;  // by the file's index, once located
};

}  // namespace vorn
