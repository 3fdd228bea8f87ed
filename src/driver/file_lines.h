// The lines of a check result's files, each read where it stands in its file
// when asked for (so that a report of a program of any size costs a read of a
// line, not of its file), and the columns a place stands at as the terminal shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/check.h"
#include "driver/source_lines.h"
#include "platform/files.h"

namespace vorn {

constexpr int tab_width = 8;

class FileLines {
public:
    FileLines(const CheckResult& result, const platform::Directory& directory);

    // The line (from 1) without its line end, valid until the next call; null
    // when the file or the line is not there.
    std::optional<std::string_view> line(int32_t file, int32_t line_number);

    // The file's name as the user names it; "vornc" where there is no file.
    std::string_view file_name(int32_t file) const;

private:
    const CheckResult& result_;
    SourceLines lines_;
    std::string line_;  // the last line asked for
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
