#include "prep/prep.h"

#include <optional>
#include <system_error>

#include "output/early_end.h"
#include "prep/defines.h"
#include "prep/fatal_stop.h"
#include "prep/flatten.h"
#include "prep/includes.h"
#include "prep/macros.h"

namespace vorn::prep {

// The passes run in memory, each on the whole output of the one before. A pass
// that ends the run early first leaves the temporary source file (and the
// scratch file) as it would stand at that moment; after the last pass the
// driver writes the prepared program there.
std::string prepare_source(std::string source_text, const PrepFiles& files,
                           const platform::Directory& directory, LineMap* lines, PrepRecord* record,
                           std::optional<platform::StoredText>* temporary) {
    std::error_code error;
    std::optional<platform::StoredText> created = directory.create_stored(files.temporary_name, error);
    if (!created)
        throw EarlyEnd::fatal_stop({"\n\n ERROR: Unable to create temporary file!\n\n", "Unable to create temporary file"},
                                   "vornc: cannot create " + files.temporary_name + ": " + error.message() + "\n");
    if (temporary)
        temporary->emplace(std::move(*created));
    else if ((error = created->close()))
        throw EarlyEnd::write_failure(files.temporary_name, error);
    const FatalStop stop(files.temporary_name, files.scratch_name, directory);

    std::string text = expand_includes(source_text, directory, stop, lines, record);
    std::string().swap(source_text);  // read by no later pass: its room serves them
    text = substitute_defines(text, files.source_name, stop, lines, record);
    const auto library_path = directory.locate(macro_library_name);
    if (auto library = library_path ? directory.read_located(*library_path) : std::nullopt) {
        int32_t library_file = -1;
        if (lines) {
            library_file = static_cast<int32_t>(lines->files.size());
            lines->files.push_back(directory.display_name_of_located(*library_path));
        }
        text = expand_macros(text, *library, stop, lines, record, library_file);
    }
    text = flatten_expressions(text, stop, lines);
    directory.remove(files.scratch_name);
    return text;
}

}  // namespace vorn::prep
