/*
 * Resolves a cursor to a symbol of the last check, first by place, comparing the word with the
 * recorded uses and definitions, then by name alone. Editor positions count lines from 0 and check
 * results from 1, so comparing places and reading their text shifts the line by one. Symbols are
 * handed out as pointers into the check result, which must outlive them.
 */
#include "symbol_lookup.h"

namespace vorn::lsp {

namespace {

// Whether a place in the document's file covers the word at the cursor.
bool covers(const DocumentView& view, const SourceLocation& at, const Cursor& cursor, const WordSpan& word) {
    if (at.file != view.file || at.line != cursor.line + 1) return false;
    // An empty place holds no byte, so it matches a word it touches, both ends included; any other
    // place must share a byte with the word.
    if (at.begin == at.end) return word.begin <= at.begin && at.begin <= word.end;
    return at.begin < word.end && word.begin < at.end;
}

}  // namespace

Cursor cursor_at(const DocumentView& view, Position position) {
    const SourceText& text = view.document.text;
    // The cursor's line is a view into the document's text and holds only while that text is
    // unchanged.
    return {position.line, text.byte_column(position.line, position.character), text.line(position.line)};
}

Range word_range(const DocumentView& view, const Cursor& cursor, const WordSpan& word) {
    const SourceText& text = view.document.text;
    return {{cursor.line, text.utf16_column(cursor.line, word.begin)},
            {cursor.line, text.utf16_column(cursor.line, word.end)}};
}

bool is_label(vorn::SymbolKind kind) {
    return kind == vorn::SymbolKind::motion_program || kind == vorn::SymbolKind::subroutine ||
           kind == vorn::SymbolKind::plc_program;
}

std::string_view kind_name(vorn::SymbolKind kind) {
    switch (kind) {
        case vorn::SymbolKind::motion_program: return "motion program";
        case vorn::SymbolKind::subroutine: return "subroutine";
        case vorn::SymbolKind::plc_program: return "PLC program";
        case vorn::SymbolKind::define: return "define";
        case vorn::SymbolKind::macro: return "macro";
        case vorn::SymbolKind::include: return "include file";
    }
    return "";
}

const Symbol* symbol_used_at(const DocumentView& view, const Cursor& cursor, const WordSpan& word) {
    if (!view.result) return nullptr;
    const CheckResult& result = *view.result;
    for (const SymbolReference& reference : result.references)
        if (reference.symbol >= 0 && reference.symbol < static_cast<int32_t>(result.symbols.size()) &&
            covers(view, reference.at, cursor, word))
            return &result.symbols[reference.symbol];
    for (const Symbol& symbol : result.symbols)
        if (symbol.kind != vorn::SymbolKind::include && covers(view, symbol.at, cursor, word)) return &symbol;
    return nullptr;
}

const Symbol* symbol_at(const DocumentView& view, const Cursor& cursor, const WordSpan& word) {
    if (const Symbol* used = symbol_used_at(view, cursor, word)) return used;
    if (!view.result) return nullptr;
    // This finds a word that no recorded place covers; where several symbols share the name, the
    // first one wins.
    for (const Symbol& symbol : view.result->symbols)
        if (symbol.kind != vorn::SymbolKind::include && same_word(symbol.name, word.text)) return &symbol;
    return nullptr;
}

int32_t symbol_index(const CheckResult& result, const Symbol* symbol) {
    // `symbol` must point into this very result's symbols, not to a copy, or the subtraction means
    // nothing.
    return static_cast<int32_t>(symbol - result.symbols.data());
}

// A file outside the user's, such as a system file an #include names, may
// have lines that read as labels: nothing of it is offered or changed.
bool defined_by_user(const DocumentView& view, const Symbol& symbol) {
    const auto& files = view.result->files;
    // A file index outside the list counts as the user's own.
    if (symbol.at.file < 0 || symbol.at.file >= static_cast<int32_t>(files.size())) return true;
    return view.workspace.belongs_to_user(files[symbol.at.file].path);
}

std::string_view text_at(const DocumentView& view, const SourceLocation& at) {
    const auto& files = view.result->files;
    if (at.file < 0 || at.file >= static_cast<int32_t>(files.size()) || at.end <= at.begin || at.end_line > at.line)
        return {};
    const std::string_view line = view.workspace.text_of(files[at.file].path).line(at.line - 1);
    // The place dates from the check while the line may have been edited since; one now too short
    // for the place yields nothing.
    return at.end <= static_cast<int32_t>(line.size()) ? line.substr(at.begin, at.end - at.begin) : std::string_view();
}

std::string written_name(const DocumentView& view, const Symbol& symbol) {
    const std::string_view written = text_at(view, symbol.at);
    // When the text at that place does not match the name, for instance after an edit, the check's
    // own spelling is returned.
    return same_word(written, symbol.name) ? std::string(written) : symbol.name;
}

}  // namespace vorn::lsp
