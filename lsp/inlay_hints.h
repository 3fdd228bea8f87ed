// The hints an editor shows inside the text: each argument's name before it in
// the calls of commands that take several (from the keyword reference, as the
// compiler reads them, repeating groups included), and a #define's value after
// each use of its name.
#pragma once

#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

std::vector<InlayHint> inlay_hints(const DocumentView& view, Range range);

}  // namespace vorn::lsp
