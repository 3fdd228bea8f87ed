#include "driver/source_lines.h"

namespace vorn {

const SourceLines::File* SourceLines::file(int32_t index, const std::string& name) {
    if (index < 0) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    if (at >= files_.size()) files_.resize(at + 1);
    if (!files_[at]) {
        File read{directory_.read_text(name).value_or(""), {0}};
        int32_t line = 1;
        for (std::size_t end = 0; (end = read.text.find('\n', end)) != std::string::npos; ++end)
            if (++line % lines_per_start == 1) read.starts.push_back(end + 1);
        files_[at] = std::move(read);
    }
    return &*files_[at];
}

std::optional<std::string_view> SourceLines::line(int32_t file_index, const std::string& name, int32_t line_number) {
    const File* read = file(file_index, name);
    if (!read || line_number < 1) return std::nullopt;
    const auto block = static_cast<std::size_t>((line_number - 1) / lines_per_start);
    if (block >= read->starts.size()) return std::nullopt;
    std::string_view rest = std::string_view(read->text).substr(read->starts[block]);
    for (int32_t n = (line_number - 1) % lines_per_start; n > 0; --n) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end + 1);
    }
    if (rest.empty()) return std::nullopt;
    const std::size_t end = rest.find('\n');
    return end == std::string_view::npos ? rest : rest.substr(0, end + 1);
}

}  // namespace vorn
