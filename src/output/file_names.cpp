#include "output/file_names.h"

namespace vorn {

std::optional<FileNames> derive_file_names(std::string_view word) {
    FileNames names;
    size_t dot = word.find('.');
    names.source = std::string(word) + (dot == std::string_view::npos ? ".HLL" : "");
    names.base = std::string(word.substr(0, dot));
    names.download = names.base + ".LOD";
    names.listing = names.base + ".LST";
    names.temporary = names.base + ".TMP";
    names.scratch = names.base + ".TM1";
    names.reserved = names.base + ".TRB";
    // The other derived names also add four characters to the base, so checking the download name
    // covers them.
    if (names.source.size() > max_file_name_length || names.download.size() > max_file_name_length)
        return std::nullopt;
    return names;
}

BaseCut base_cut(std::string_view word) {
    const size_t dot = word.find('.');
    if (dot == std::string_view::npos) return BaseCut::expected;
    const std::string_view base = word.substr(0, dot);
    if (base.empty() || base.ends_with('/') || base.ends_with('\\')) return BaseCut::no_name_left;
    const size_t last_separator = word.find_last_of("/\\");
    if (last_separator != std::string_view::npos && dot < last_separator) return BaseCut::in_folder_name;
    return BaseCut::expected;
}

}  // namespace vorn
