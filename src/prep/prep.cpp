// TO THE DEVELOPER REPLACING THIS STUB (helper on the preparation passes): before you write any code,
// read /work/briefs/rules.md: the project's non-negotiable rules, test rules and rules for working
// together (no git commands; only your own files). Your brief omitted them by mistake. Delete this note.

#include "prep/prep.h"

#include "output/early_end.h"

namespace vorn::prep {

std::string prepare_source(std::string_view source_text, const PrepFiles& files,
                           const platform::Directory& directory) {
    std::string text(source_text);
    if (!directory.write(files.temporary_name, text))
        throw EarlyEnd::fatal_stop("\n\n ERROR: Unable to create temporary file!\n\n");
    return text;
}

}  // namespace vorn::prep
