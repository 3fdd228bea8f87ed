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
