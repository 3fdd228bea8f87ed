// The one layout of `vornc --format` for an open document, as edits of the
// lines it changes: the same code lays it out and checks, by compiling both
// forms in the document's folder, that it keeps what the program means.
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/settings.h"
#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// A layout that would change what the program compiles to; its text says why.
struct FormattingRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The edits that lay out the document, whole lines each; with `lines`, only
// the lines from its start to its end line. Throws FormattingRefused.
std::vector<SuggestedEdit> formatting_edits(const OpenDocument& document, const platform::Settings& settings,
                                            std::optional<Range> lines = std::nullopt);

}  // namespace vorn::lsp
