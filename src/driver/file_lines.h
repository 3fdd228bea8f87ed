// The lines of a check result's files, read once when first needed, and the
// columns a place stands at as the terminal shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/check.h"
#include "platform/files.h"

namespace vorn {

constexpr int tab_width = 8;

class FileLines {
public:
    FileLines(const CheckResult& result, const platform::Directory& directory);

    // The line (from 1) without its line end; null when the file or the line is not there.
    std::optional<std::string_view> line(int32_t file, int32_t line_number);

    // The file's name as the user names it; "vornc" where there is no file.
    std::string_view file_name(int32_t file) const;

private:
    const CheckResult& result_;
    const platform::Directory& directory_;
    std::vector<std::optional<std::string>> texts_;
};

// The display column (from 0) of a byte: TABs out to the next multiple of 8, as the listing shows them.
int32_t display_column(std::string_view line, int32_t byte);

// A place as the terminal names it: line from 1, columns from 1.
struct ShownPosition {
    int32_t line = 0;
    int32_t column = 0;       // the display column, TABs expanded
    int32_t byte_column = 0;  // the byte in the line
};

// The first byte of a location, its last byte (inclusive) and the place one past
// it; for a point the last byte is the first. Null for a location without a line.
struct ShownRange {
    ShownPosition first, last, after;
};
std::optional<ShownRange> shown_range(FileLines& lines, const SourceLocation& at);

}  // namespace vorn
