// The labels, #define names and macros of every program, include file and
// macro library under the workspace folders, open or not, for a search by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// The names a file's text defines, read line by line as the text passes read
// them: "#define NAME", a label "NAME:" alone on its line, a macro's header
// after "#start_macro". `uri` is the file's.
std::vector<WorkspaceSymbol> symbols_in_text(std::string_view text, const std::string& uri, const std::string& container);

// Those whose name holds the query (any case; all for an empty one), from the
// files named *.hll, *.inc or *.lib of the bounded walk (source_files.h), the
// first 4 MiB of each, at most 2000 symbols.
std::vector<WorkspaceSymbol> workspace_symbols(const Workspace& workspace, std::string_view query);

}  // namespace vorn::lsp
