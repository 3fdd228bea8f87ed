// The regions an editor can fold: IF to ELSE to ENDIF, WHILE to WEND, a label
// to its end, and blocks of comment lines.
#pragma once

#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// Read from the document's text; the labels' regions from the last check.
std::vector<FoldingRange> folding_ranges(const DocumentView& view);

}  // namespace vorn::lsp
