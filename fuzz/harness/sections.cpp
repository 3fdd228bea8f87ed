/*
 * Cuts a fuzz input at its marker bytes into views of the caller's buffer, which must outlive
 * them.
 */
#include "harness/sections.h"

namespace vorn::fuzz {

Sections::Sections(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const std::size_t end = input.find(section_marker);
        // Runs even for empty input, so section 0 always exists.
        sections_.push_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
}

std::optional<std::string_view> Sections::at(std::size_t index) const {
    if (index >= sections_.size()) return std::nullopt;
    return sections_[index];
}

}  // namespace vorn::fuzz
