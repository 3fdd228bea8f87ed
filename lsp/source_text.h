// A file's text split into lines, with the conversion between the byte
// columns the compiler reports and the UTF-16 code units editors count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol_types.h"

namespace vorn::lsp {

class SourceText {
public:
    SourceText() = default;
    explicit SourceText(std::string text);

    const std::string& text() const { return text_; }
    int32_t line_count() const { return static_cast<int32_t>(line_starts_.size()); }
    // The line without its end (LF, or CR LF); empty past the last line.
    std::string_view line(int32_t index) const;

    // Columns on one line, counted from 0. Valid UTF-8 sequences count as one
    // UTF-16 unit (two beyond U+FFFF); any byte that is not part of one (a
    // file in a legacy single-byte encoding) counts as one unit. Columns past
    // the line's end are clamped to it.
    int32_t utf16_column(int32_t line, int32_t byte_column) const;
    int32_t byte_column(int32_t line, int32_t utf16_column) const;

    // The byte offset of a position; a line past the last stands for the end.
    size_t offset(Position position) const;

private:
    bool ascii_only(int32_t line) const;  // a line past the last is empty, so holds only ASCII

    std::string text_;
    std::vector<size_t> line_starts_;
    // Per line, whether it holds a byte beyond ASCII; on the others a byte
    // column is the UTF-16 column, as on most lines of a program.
    std::vector<bool> beyond_ascii_;
};

// The text with a range of it replaced, as an incremental change of the protocol gives it.
std::string with_change(const SourceText& text, Range range, std::string_view replacement);

}  // namespace vorn::lsp
