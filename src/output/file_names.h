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

// Where the cut at the word's first "." falls when it may surprise: inside the
// name of a folder ("x/v1.2/prog.hll" names x/v1.LOD), or so that no name is
// left ("./prog.hll" names .LOD).
enum class BaseCut { expected, in_folder_name, no_name_left };
BaseCut base_cut(std::string_view word);

}  // namespace vorn
