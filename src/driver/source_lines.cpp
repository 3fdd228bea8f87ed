/*
 * Opens a run's file when a line of it is first asked for and keeps it under the file's index.
 */
#include "driver/source_lines.h"

namespace vorn {

std::optional<std::string> SourceLines::line(int32_t file, const std::string& name, int32_t line_number) {
    if (file < 0) return std::nullopt;
    const auto at = static_cast<std::size_t>(file);
    if (at >= files_.size()) files_.resize(at + 1);
    if (!files_[at]) {
        const auto located = directory_.locate(name);
        // The slot stays empty here, so the next request looks again.
        if (!located) return std::nullopt;
        files_[at].emplace(directory_, *located);
    }
    return files_[at]->line(line_number);
}

}  // namespace vorn
