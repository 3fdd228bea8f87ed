/*
 * Answers a symbol search by scanning source text line by line, without running a check. The
 * search walks the source files of the user's folders, takes an open document's text in place of
 * its disk contents, and keeps the symbols whose name contains the query, ignoring case. Results
 * gather in one list shared across the files, and its size limit also ends the walk.
 */
#include "workspace_symbols.h"

#include <fstream>

#include "line_context.h"
#include "platform/path_names.h"
#include "source_files.h"

namespace vorn::lsp {

namespace {

namespace fs = std::filesystem;

constexpr size_t max_searched_bytes = size_t{4} << 20;
constexpr size_t max_workspace_symbols = 2000;

// A file that can't be opened gives an empty string, since the count of bytes read is then 0. A
// longer file is cut at the limit, perhaps in the middle of a line.
std::string first_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(max_searched_bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// Returns a view into the same buffer, which the column arithmetic in symbols_in_text depends on.
// Dropping '\r' makes CRLF lines compare like LF ones.
std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin);
}

// The word at the start of a text and where it ends.
std::optional<WordSpan> leading_word(std::string_view text) {
    const auto word = word_at(text, 0);
    return word && word->begin == 0 ? word : std::nullopt;
}

}  // namespace

std::vector<WorkspaceSymbol> symbols_in_text(std::string_view text, const std::string& uri, const std::string& container) {
    std::vector<WorkspaceSymbol> symbols;
    bool macro_header_next = false;
    int32_t number = 0;
    for (size_t start = 0; start < text.size(); ++number) {
        // A last line without a newline ends at the text's size; start then passes the size and
        // the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view whole = text.substr(start, end - start);
        start = end + 1;
        const std::string_view line = whole.substr(0, whole.find(';'));
        const std::string_view statement = trimmed(line);
        const auto add = [&](std::string_view name, SymbolKind kind) {
            // The name must point into this line's own text, never into a lowered copy. In "
            // #define MAX 10" MAX gets columns 10 to 13.
            const auto column = static_cast<int32_t>(name.data() - whole.data());  // names are ASCII: bytes are units
            symbols.push_back({std::string(name), kind,
                               {uri, {{number, column}, {number, column + static_cast<int32_t>(name.size())}}}, container});
        };
        // The line after #start_macro is used up as the header whatever it holds, so it is never
        // also read as a directive or label.
        if (macro_header_next) {
            macro_header_next = false;
            if (const auto name = leading_word(statement)) add(name->text, SymbolKind::function);
            continue;
        }
        if (lower_case(statement.substr(0, 12)) == "#start_macro") {
            macro_header_next = true;
        } else if (lower_case(statement.substr(0, 7)) == "#define") {
            // The blank required after the directive keeps "#defined X" from counting as a
            // definition.
            if (const auto name = leading_word(trimmed(statement.substr(7))); name && statement.size() > 7 &&
                                                                              (statement[7] == ' ' || statement[7] == '\t'))
                add(name->text, SymbolKind::constant);
        } else if (const auto name = leading_word(statement);
                   name && trimmed(statement.substr(name->text.size())) == ":") {
            // Only a colon may follow the name: "main : ; entry" counts, "main: x" doesn't.
            add(name->text, SymbolKind::module);
        }
    }
    return symbols;
}

std::vector<WorkspaceSymbol> workspace_symbols(const Workspace& workspace, std::string_view query) {
    std::vector<WorkspaceSymbol> found;
    const std::string wanted = lower_case(query);
    const auto search = [&](const fs::path& path) {
        const OpenDocument* open = workspace.document_at(path);
        const std::string text = open ? open->text.text() : first_bytes(path);
        const std::string name = platform::utf8_from_path(path.filename(), true);
        // An empty query matches every name.
        for (WorkspaceSymbol& symbol : symbols_in_text(text, workspace.uri_of(path), name))
            if (found.size() < max_workspace_symbols && lower_case(symbol.name).find(wanted) != std::string::npos)
                found.push_back(std::move(symbol));
    };
    for_each_source_file(workspace.user_folders(), SourceKind::any, [&](const fs::path& path) {
        search(path);
        return found.size() < max_workspace_symbols;
    });
    return found;
}

}  // namespace vorn::lsp
