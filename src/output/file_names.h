// The names of every file of a run, derived from the source word of the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct FileNames {
    std::string source;     // the word, with ".HLL" appended when it holds no "."
    std::string base;       // the word up to its first "."
    std::string download;   // base + ".LOD"
    std::string listing;    // base + ".LST"
    std::string temporary;  // base + ".TMP"
    std::string scratch;    // base + ".TM1"
    std::string reserved;   // base + ".TRB", only ever deleted
};

inline constexpr size_t max_file_name_length = 255;

// Nothing when a derived name would be longer than 255 characters.
std::optional<FileNames> derive_file_names(std::string_view word);

}  // namespace vorn
