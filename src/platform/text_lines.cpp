/*
 * Finds single lines of a text by number without keeping the text. The first request scans it once
 * and notes where every 64th line starts; each request then reads blocks from the nearest noted
 * start, skips the lines before the wanted one and joins its pieces. An overlaid text goes through
 * the same path, read from memory instead of a file.
 */
#include "platform/text_lines.h"

#include <algorithm>

namespace vorn::platform {

TextLines::TextLines(const Directory& directory, std::filesystem::path located)
    : located_(std::move(located)), overlaid_(directory.overlaid_text(located_)) {}

std::optional<std::string> TextLines::read_block(system_files::NativeFile file, std::uint64_t offset) const {
    if (overlaid_) return offset < overlaid_->size() ? overlaid_->substr(offset, block_size) : std::string();
    std::string block(block_size, '\0');
    std::size_t got = 0;
    if (system_files::read_at(file, offset, block.data(), block.size(), got)) return std::nullopt;
    block.resize(got);
    return block;
}

// Opens the file for the reads of one call, closing it again however they end.
namespace {
class OpenFile {
public:
    // An overlaid text needs no handle, so it counts as usable with no_file; otherwise no_file
    // means that opening failed.
    OpenFile(const std::filesystem::path& path, bool overlaid)
        : file_(overlaid ? system_files::no_file : system_files::open_input(path)), usable_(overlaid || file_ != system_files::no_file) {}
    ~OpenFile() {
        if (file_ != system_files::no_file) (void)system_files::close(file_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    system_files::NativeFile file() const { return file_; }
    bool usable() const { return usable_; }

private:
    system_files::NativeFile file_;
    bool usable_;
};
}  // namespace

bool TextLines::find_starts() {
    OpenFile open(located_, overlaid_ != nullptr);
    if (!open.usable()) return false;
    starts_.assign(1, 0);
    int32_t line = 1;
    for (std::uint64_t offset = 0;;) {
        const std::optional<std::string> block = read_block(open.file(), offset);
        if (!block) return false;
        if (block->empty()) return true;
        for (std::size_t end = 0; (end = block->find('\n', end)) != std::string::npos; ++end)
            if (++line % lines_per_start == 1) starts_.push_back(offset + end + 1);
        offset += block->size();
    }
}

std::optional<std::string> TextLines::line(int32_t line_number) {
    // A failed scan is remembered as well: later calls return nothing without trying again.
    if (!readable_) readable_ = find_starts();
    if (!*readable_ || line_number < 1) return std::nullopt;
    const auto start = static_cast<std::size_t>((line_number - 1) / lines_per_start);
    if (start >= starts_.size()) return std::nullopt;
    OpenFile open(located_, overlaid_ != nullptr);
    if (!open.usable()) return std::nullopt;
    int32_t lines_before = (line_number - 1) % lines_per_start;
    std::string line;
    for (std::uint64_t offset = starts_[start];;) {
        const std::optional<std::string> block = read_block(open.file(), offset);
        if (!block) return std::nullopt;
        if (block->empty()) break;
        offset += block->size();
        std::size_t from = 0;
        while (lines_before > 0) {
            const std::size_t end = block->find('\n', from);
            if (end == std::string::npos) break;
            from = end + 1;
            --lines_before;
        }
        // The wanted line starts in a later block, so nothing of this one is kept.
        if (lines_before > 0) continue;
        const std::size_t end = block->find('\n', from);
        line.append(*block, from, end == std::string::npos ? std::string::npos : end + 1 - from);
        if (end != std::string::npos) break;
    }
    // A text ending in a newline has no line after it, though a start may be noted there.
    if (line.empty()) return std::nullopt;
    // Checked on the joined line, so a CR and LF split between two blocks are still found; only
    // the CR goes.
    if (line.size() >= 2 && line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
    return line;
}

}  // namespace vorn::platform
