// How a fuzz input carries several texts: sections separated by the byte 0x01,
// which no program needs. Missing trailing sections are absent, not empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn::fuzz {

inline constexpr char section_marker = '\x01';

class Sections {
public:
    Sections(const std::uint8_t* data, std::size_t size);

    // The text of section `index`, or nothing when the input has fewer sections.
    std::optional<std::string_view> at(std::size_t index) const;

    // Section `index`, empty when absent.
    std::string_view text(std::size_t index) const { return at(index).value_or(std::string_view{}); }

private:
    std::vector<std::string_view> sections_;
};

}  // namespace vorn::fuzz
