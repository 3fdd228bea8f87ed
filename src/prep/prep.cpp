#include "prep/prep.h"

#include <optional>
#include <system_error>

#include "output/early_end.h"
#include "prep/defines.h"
#include "prep/fatal_stop.h"
#include "prep/flatten.h"
#include "prep/includes.h"
#include "prep/line_pipeline.h"
#include "prep/macros.h"

namespace vorn::prep {

namespace {

// The passes run together over the lines of the program; a stop throws StopInPipeline.
std::string prepare_line_by_line(std::string_view source_text, const PrepFiles& files,
                                 const platform::Directory& directory, const FatalStop& stop) {
    const FatalStop pipeline_stop = stop.in_pipeline();
    pipeline_stop.create_scratch_file({});  // as the define pass does first
    const auto library_path = directory.locate(macro_library_name);
    const std::optional<std::string> library = library_path ? directory.read_located(*library_path) : std::nullopt;
    LinePipeline pipeline(directory, pipeline_stop, files.source_name, library, source_text.size());
    pipeline.take_source(source_text);
    return pipeline.finish();
}

}  // namespace

// Unless someone keeps the line map or the record, the passes run together
// over the lines of the program. A pass that ends the run early leaves the
// temporary source file (and the scratch file) holding whole texts of the
// passes, and its stop must be the one the passes make run one after another,
// each over the whole output of the one before: when a pass stops in the
// pipeline, they run so and make that stop. After the last pass the prepared
// program is only written to the temporary source file if the run ends keeping
// it (the driver does that), since a finished run deletes it.
std::string prepare_source(std::string source_text, const PrepFiles& files,
                           const platform::Directory& directory, LineMap* lines, PrepRecord* record,
                           const std::atomic<bool>* cancel) {
    std::error_code error;
    std::optional<platform::OutputFile> temporary = directory.create(files.temporary_name, error);
    if (!temporary)
        throw EarlyEnd::fatal_stop({"\n\n ERROR: Unable to create temporary file!\n\n", "Unable to create temporary file"},
                                   "vornc: cannot create " + files.temporary_name + ": " + error.message() + "\n");
    if ((error = temporary->close())) throw EarlyEnd::write_failure(files.temporary_name, error);
    const FatalStop stop(files.temporary_name, files.scratch_name, directory);

    if (!lines && !record) {
        try {
            std::string prepared = prepare_line_by_line(source_text, files, directory, stop);
            directory.remove(files.scratch_name);
            return prepared;
        } catch (const StopInPipeline&) {
        }
    }
    std::string text = expand_includes(source_text, directory, stop, lines, record);
    std::string().swap(source_text);  // read by no later pass: its room serves them
    end_if_cancelled(cancel);
    text = substitute_defines(text, files.source_name, stop, lines, record);
    end_if_cancelled(cancel);
    const auto library_path = directory.locate(macro_library_name);
    if (auto library = library_path ? directory.read_located(*library_path) : std::nullopt) {
        int32_t library_file = -1;
        if (lines) {
            library_file = static_cast<int32_t>(lines->files.size());
            lines->files.push_back(directory.display_name_of_located(*library_path));
        }
        text = expand_macros(text, *library, stop, lines, record, library_file);
        end_if_cancelled(cancel);
    }
    text = flatten_expressions(text, stop, lines);
    directory.remove(files.scratch_name);
    return text;
}

}  // namespace vorn::prep
