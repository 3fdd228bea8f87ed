#include "rename.h"

#include <set>

#include "lex/char_classes.h"
#include "reference/keyword_reference.h"
#include "symbol_lookup.h"

namespace vorn::lsp {

namespace {

// A name the scanner and the define substitution read as one word: a letter
// or "_", then letters, digits and "_" ("#" is a letter to the scanner but
// starts a directive).
bool is_name(std::string_view name) {
    if (name.empty() || name[0] == '#' || char_class(static_cast<unsigned char>(name[0])) != LETTER) return false;
    for (const char c : name)
        if (c == '#' || (char_class(static_cast<unsigned char>(c)) != LETTER && char_class(static_cast<unsigned char>(c)) != DIGIT))
            return false;
    return true;
}

const Symbol* renamed_symbol(const DocumentView& view, Position position) {
    const Cursor cursor = cursor_at(view, position);
    const auto word = word_at(cursor.text, cursor.column);
    if (!word) return nullptr;
    const Symbol* symbol = symbol_used_at(view, cursor, *word);
    return symbol && symbol->kind != vorn::SymbolKind::include ? symbol : nullptr;
}

std::string file_name_of(const DocumentView& view, const SourceLocation& at) {
    const auto& files = view.result->files;
    return at.file >= 0 && at.file < static_cast<int32_t>(files.size()) ? files[at.file].name : "another file";
}

void refuse_clashes(const DocumentView& view, const Symbol& renamed, const std::string& new_name) {
    if (!is_name(new_name))
        throw RenameRefused("'" + new_name + "' is no name: it must start with a letter or _ and hold only letters, digits and _");
    if (find_keyword_reference(new_name)) throw RenameRefused("'" + new_name + "' is a keyword of the language");
    for (const Symbol& other : view.result->symbols)
        if (&other != &renamed && other.kind != vorn::SymbolKind::include && same_word(other.name, new_name))
            throw RenameRefused("'" + new_name + "' already names a " + std::string(kind_name(other.kind)) + " in " +
                                file_name_of(view, other.at));
}

}  // namespace

std::optional<Range> prepare_rename(const DocumentView& view, Position position) {
    const Cursor cursor = cursor_at(view, position);
    const auto word = word_at(cursor.text, cursor.column);
    if (!word || !renamed_symbol(view, position)) return std::nullopt;
    return word_range(view, cursor, *word);
}

std::map<std::string, std::vector<SuggestedEdit>> rename(const DocumentView& view, Position position,
                                                         const std::string& new_name) {
    const Symbol* symbol = renamed_symbol(view, position);
    if (!symbol) throw RenameRefused("there is no label, define or macro here to rename");
    refuse_clashes(view, *symbol, new_name);

    std::vector<SourceLocation> places{symbol->at};
    const int32_t index = symbol_index(*view.result, symbol);
    for (const SymbolReference& reference : view.result->references)
        if (reference.symbol == index) places.push_back(reference.at);

    std::map<std::string, std::set<SuggestedEdit>> edits;
    for (const SourceLocation& at : places) {
        const auto& files = view.result->files;
        if (at.file >= 0 && at.file < static_cast<int32_t>(files.size()) &&
            !view.workspace.belongs_to_user(files[at.file].path))
            throw RenameRefused("'" + written_name(view, *symbol) + "' is written in " + files[at.file].name +
                                ", outside the workspace");
        // A use the check saw where the text no longer shows the name (an edit
        // since) is left alone rather than overwritten.
        if (!same_word(text_at(view, at), symbol->name)) continue;
        if (const auto location = view.workspace.location(*view.result, at))
            edits[location->uri].insert({location->range, new_name});
    }
    std::map<std::string, std::vector<SuggestedEdit>> changes;
    for (auto& [uri, file_edits] : edits) changes[uri].assign(file_edits.begin(), file_edits.end());
    return changes;
}

}  // namespace vorn::lsp
