// file: URIs of the protocol and the paths of the file system.
//
// Where the system's paths have drives (their root names), a URI's first path
// segment "/c:" or "/c%3A" is the drive, and the URI written for a path on a
// drive takes the form editors write there: the drive letter in lower case,
// its colon escaped ("file:///c%3A/cell/p.hll").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::lsp {

// "file:///home/a%20b/x.hll" -> "/home/a b/x.hll"; "file:///c%3A/cell/p.hll" ->
// "C:\cell\p.hll" where paths have drives. Nothing for another scheme, a
// relative path, or another host than "localhost".
std::optional<std::filesystem::path> path_from_uri(std::string_view uri);

// The URI of an absolute path, with every byte outside the unreserved set and
// "/" percent-encoded.
std::string uri_from_path(const std::filesystem::path& path);

}  // namespace vorn::lsp
