/*
 * Walks the folders in turn with one file count shared by all of them, hands each matching path to
 * the caller's callback, and ends the whole walk once the callback returns false or the count
 * passes its limit.
 */
#include "source_files.h"

#include "line_context.h"
#include "platform/path_names.h"

namespace vorn::lsp {

namespace {

namespace fs = std::filesystem;

constexpr int max_walk_depth = 8;
constexpr size_t max_walked_files = 4000;

bool is_source_of(const fs::path& path, SourceKind kind) {
    const std::string extension = lower_case(platform::utf8_from_path(path.extension(), true));
    if (extension == ".hll") return true;
    return kind == SourceKind::any && (extension == ".inc" || extension == ".lib");
}

}  // namespace

void for_each_source_file(const std::vector<fs::path>& folders, SourceKind kind,
                          const std::function<bool(const fs::path&)>& visit) {
    size_t files = 0;
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        // An error while advancing ends the walk of this folder only; the next folder starts with
        // a fresh error code.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            // Depth is 0 for entries directly in the folder, so those at depth 8 are visited but
            // not entered.
            if (walk.depth() >= max_walk_depth) walk.disable_recursion_pending();
            std::error_code type_error;
            if (!walk->is_regular_file(type_error) || !is_source_of(walk->path(), kind)) continue;
            if (++files > max_walked_files || !visit(walk->path())) return;
        }
    }
}

}  // namespace vorn::lsp
