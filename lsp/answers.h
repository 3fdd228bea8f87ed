// The answers to an editor's requests about one open document, drawn from the
// last check of its program and from the keyword reference.
#pragma once

#include <optional>
#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// A keyword's signature and arguments, a label's kind and place, a define's
// value, a macro's header and body. Markdown when `markdown`, plain text otherwise.
std::optional<HoverText> hover(const DocumentView& view, Position position, bool markdown);

// Where a label, define or macro is defined; the file an #include names.
std::vector<Location> definition(const DocumentView& view, Position position);

// Motion programs, subroutines, the PLC program, defines (and the macros of the library file).
std::vector<DocumentSymbol> document_symbols(const DocumentView& view);

// What fits where the cursor stands, only names defined in the user's files:
// the program's labels inside call(, run_m_program(, stop_m_program(; at the
// start of a statement the words that begin one (with a snippet of the
// argument names when the client takes snippets), defines and library macros;
// inside an argument list or after the first word the values: variables,
// registers, state variables, functions, constants and defines.
std::vector<CompletionItem> completion(const DocumentView& view, Position position, bool snippets);

// The uses of the label, define or macro at the position, its definition first when asked.
std::vector<Location> references(const DocumentView& view, Position position, bool include_declaration);

// The places of the label, define or macro at the position in this document.
std::vector<DocumentHighlight> document_highlights(const DocumentView& view, Position position);

// The file names of the #include lines, leading to the files; the macro calls, to the library line.
std::vector<DocumentLink> document_links(const DocumentView& view);

// The command whose parentheses hold the position, and which argument it is on.
std::optional<SignatureHelp> signature_help(const DocumentView& view, Position position);

}  // namespace vorn::lsp
