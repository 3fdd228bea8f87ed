// file: URIs of the protocol and the paths of the file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::lsp {

// "file:///home/a%20b/x.hll" -> "/home/a b/x.hll"; nothing for another scheme
// or a relative path.
std::optional<std::filesystem::path> path_from_uri(std::string_view uri);

// The URI of an absolute path, with every byte outside the unreserved set and
// "/" percent-encoded.
std::string uri_from_path(const std::filesystem::path& path);

}  // namespace vorn::lsp
