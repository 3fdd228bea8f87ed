// The lines of a file in text mode, each read where it stands when it is asked
// for: the file is read once front to back to find where every 64th line
// starts, then a line is read from the start of the 64th before it. A file
// whose lines are asked for now and then costs little more than that list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vorn::platform {

class TextLines {
public:
    // A file `directory.locate` found (the overlay's text, where it holds one).
    TextLines(const Directory& directory, std::filesystem::path located);

    // Line n (from 1) with its line end, a CR directly before it dropped as
    // text mode drops it; nothing when the file holds no such line or cannot be read.
    std::optional<std::string> line(int32_t line_number);

private:
    static constexpr int32_t lines_per_start = 64;
    static constexpr std::size_t block_size = std::size_t{64} << 10;

    // Reads bytes of the file from `offset` on, at most a block; empty at its end, nothing when the read fails.
    std::optional<std::string> read_block(system_files::NativeFile file, std::uint64_t offset) const;
    bool find_starts();

    std::filesystem::path located_;
    const std::string* overlaid_;
    std::optional<bool> readable_;       // once the starts are found
    std::vector<std::uint64_t> starts_;  // the byte where lines 1, 65, 129, ... start
};

}  // namespace vorn::platform
