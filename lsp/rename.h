// Renaming a label, #define name or macro: its definition and every use the
// program's last check saw, in the program, its include files and the macro
// library, refused with a reason when the new name would not compile the same.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol_types.h"
#include "workspace.h"

namespace vorn::lsp {

// Why a rename cannot be made, in words for the user.
struct RenameRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The name at the position that a rename would change; nothing where there is none.
std::optional<Range> prepare_rename(const DocumentView& view, Position position);

// The replacements by URI; throws RenameRefused.
std::map<std::string, std::vector<SuggestedEdit>> rename(const DocumentView& view, Position position,
                                                         const std::string& new_name);

}  // namespace vorn::lsp
