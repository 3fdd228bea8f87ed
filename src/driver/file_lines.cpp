/*
 * Reads single lines of a check's files and turns byte ranges into the columns a terminal shows.
 * shown_range fetches lines through FileLines and measures them with display_column.
 */
#include "driver/file_lines.h"

#include <algorithm>

namespace vorn {

FileLines::FileLines(const CheckResult& result, const platform::Directory& directory)
    : result_(result), lines_(directory) {}

std::optional<std::string_view> FileLines::line(int32_t file, int32_t line_number) {
    if (file < 0 || static_cast<std::size_t>(file) >= result_.files.size() || line_number < 1) return std::nullopt;
    const std::string& name = result_.files[static_cast<std::size_t>(file)].name;
    std::optional<std::string> line = lines_.line(file, name, line_number);
    if (!line) {
        // After a file's last line end (in an empty file: at its start) stands an empty line.
        const std::optional<std::string> before = line_number > 1 ? lines_.line(file, name, line_number - 1) : std::string("\n");
        if (!before || before->empty() || before->back() != '\n') return std::nullopt;
        line.emplace();
    }
    line_ = std::move(*line);
    if (!line_.empty() && line_.back() == '\n') line_.pop_back();
    return line_;
}

std::string_view FileLines::file_name(int32_t file) const {
    if (file >= 0 && static_cast<std::size_t>(file) < result_.files.size())
        return result_.files[static_cast<std::size_t>(file)].name;
    return "vornc";
}

int32_t display_column(std::string_view line, int32_t byte) {
    int32_t shown = 0;
    // In "a\tb" byte 2 stands at column 8: the "a" leads to 1, the TAB on to 8.
    for (int32_t i = 0; i < byte && static_cast<std::size_t>(i) < line.size(); ++i)
        shown = line[static_cast<std::size_t>(i)] == '\t' ? shown + tab_width - shown % tab_width : shown + 1;
    // Bytes past the line's end count one column each.
    if (static_cast<std::size_t>(byte) > line.size()) shown += byte - static_cast<int32_t>(line.size());
    return shown;
}

std::optional<ShownRange> shown_range(FileLines& lines, const SourceLocation& at) {
    if (at.line < 1) return std::nullopt;
    const auto position = [&](int32_t line_number, int32_t byte) {
        const std::optional<std::string_view> line = lines.line(at.file, line_number);
        return ShownPosition{line_number, (line ? display_column(*line, byte) : byte) + 1, byte + 1};
    };
    const int32_t end_line = at.end_line > at.line ? at.end_line : at.line;
    // A point is widened to one byte: begin and end 4 give end 5, so first and last both fall on
    // byte 4.
    const int32_t end = end_line == at.line ? std::max(at.end, at.begin + 1) : at.end;
    const ShownPosition first = position(at.line, at.begin);
    // An end of 0 on a later line covers no byte there, so last falls back to first.
    const ShownPosition last = end_line == at.line || end > 0 ? position(end_line, std::max(0, end - 1)) : first;
    return ShownRange{first, last, position(end_line, end)};
}

}  // namespace vorn
