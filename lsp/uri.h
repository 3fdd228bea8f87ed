// file: URIs of the protocol and the paths of the file system.
//
// On a system whose paths have a root name (a drive or a network share), a
// URI's first path segment "/c:" or "/C%3A" is the drive and its host the
// server of a share; the URIs written for such paths take the form editors
// write there: the drive letter in lower case, its colon escaped
// ("file:///c%3A/cell/p.hll"), the share's server as the host.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::lsp {

// "file:///home/a%20b/x.hll" -> "/home/a b/x.hll"; "file:///c%3A/cell/p.hll" ->
// "C:\cell\p.hll" where paths have drives. Nothing for another scheme, a
// relative path, or a host where paths have no shares.
std::optional<std::filesystem::path> path_from_uri(std::string_view uri);

// The URI of an absolute path, with every byte outside the unreserved set and
// "/" percent-encoded.
std::string uri_from_path(const std::filesystem::path& path);

}  // namespace vorn::lsp
