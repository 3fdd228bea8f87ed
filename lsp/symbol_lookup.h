// What a request's position stands on: the cursor's line and word, and the
// label, define or macro of the last check that the word is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "line_context.h"
#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

struct Cursor {
    int32_t line = 0;       // from 0
    int32_t column = 0;     // byte column
    std::string_view text;  // the line
};

Cursor cursor_at(const DocumentView& view, Position position);
Range word_range(const DocumentView& view, const Cursor& cursor, const WordSpan& word);

bool is_label(vorn::SymbolKind kind);
std::string_view kind_name(vorn::SymbolKind kind);

// The label, define or macro the word at the cursor stands for: a use of it,
// its definition, or a word that names it.
const Symbol* symbol_at(const DocumentView& view, const Cursor& cursor, const WordSpan& word);
// Only a use or the definition: what a rename may change.
const Symbol* symbol_used_at(const DocumentView& view, const Cursor& cursor, const WordSpan& word);

int32_t symbol_index(const CheckResult& result, const Symbol* symbol);

// Whether a symbol is defined in one of the user's files (Workspace::belongs_to_user).
bool defined_by_user(const DocumentView& view, const Symbol& symbol);

// A name as the user wrote it where it is defined (the compiler knows names in
// lower case); the compiler's name where that text is not at hand.
std::string written_name(const DocumentView& view, const Symbol& symbol);

// The text a place of the check covers on its line, read as the editor holds it.
std::string_view text_at(const DocumentView& view, const SourceLocation& at);

}  // namespace vorn::lsp
