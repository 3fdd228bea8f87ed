// The quick fixes of a document's diagnostics: the replacement a note of the
// compiler suggests, a #define name for a misspelt one, the endif or wend a
// structure lacks, and a label for a call of one that is missing.
#pragma once

#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

std::vector<CodeAction> code_actions(const DocumentView& view, Range range);

}  // namespace vorn::lsp
