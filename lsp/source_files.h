// The walk over the source files under the user's folders, bounded so that a
// folder of any size costs a moment: at most 8 folders deep and 4000 files
// visited, symbolic links to folders not followed, folders that cannot be read
// passed over.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace vorn::lsp {

enum class SourceKind { program, any };  // *.hll only, or *.hll, *.inc and *.lib

// Calls `visit` with each regular file of the kind, until it returns false.
void for_each_source_file(const std::vector<std::filesystem::path>& folders, SourceKind kind,
                          const std::function<bool(const std::filesystem::path&)>& visit);

}  // namespace vorn::lsp
