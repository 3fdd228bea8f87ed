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

// The passes run together over the lines of the program; a stop throws
// StopInPipeline. Given a map of segments only, leaves there the segment of each line.
std::string prepare_line_by_line(ProgramSource& source, const PrepFiles& files, const platform::Directory& directory,
                                 const FatalStop& stop, const std::optional<platform::FoundText>& library,
                                 LineMap* lines, PrepRecord* record, platform::StoredText* into,
                                 platform::TextHandOver* hand_over) {
    const FatalStop pipeline_stop = stop.in_pipeline();
    pipeline_stop.create_scratch_file({});  // as the define pass does first
    int32_t library_file = -1;
    if (lines && library) {
        library_file = static_cast<int32_t>(lines->files.size());
        lines->files.push_back(directory.display_name_of_located(library->path));
    }
    const auto library_text = library ? std::optional<std::string_view>(library->text) : std::nullopt;
    LinePipeline pipeline(directory, pipeline_stop, files.source_name, library_text, source.size_hint(), lines, record,
                          library_file, into, files.prepared_in_memory_below, hand_over);
    for (std::string_view lines = source.next_lines(); !lines.empty(); lines = source.next_lines())
        pipeline.take_source(lines);
    return pipeline.finish();
}

}  // namespace

bool passes_run_together(const LineMap* lines, const PrepRecord* record) {
    return lines ? lines->segments_only : !record;
}

// Where the passes run together over the lines of the program, a pass that ends the run early leaves the
// temporary source file (and the scratch file) holding whole texts of the
// passes, and its stop must be the one the passes make run one after another,
// each over the whole output of the one before: when a pass stops in the
// pipeline, they run so over the whole text, which the source gives again, and
// make that stop.
std::string prepare_source(ProgramSource& source, const PrepFiles& files, const platform::Directory& directory,
                           LineMap* lines, PrepRecord* record, const std::atomic<bool>* cancel,
                           std::optional<platform::StoredText>* temporary, std::string* library_not_read,
                           platform::TextHandOver* hand_over) {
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
    std::string why_not_read;
    const std::optional<platform::FoundText> library = directory.find_and_read(macro_library_name, why_not_read);
    if (library_not_read) *library_not_read = std::move(why_not_read);

    // A stored text without a file (a check's, whose writes go nowhere) takes
    // the program whole at the end: appended, it would grow by copies.
    platform::StoredText* const into = temporary && !(*temporary)->in_memory() ? &**temporary : nullptr;
    if (passes_run_together(lines, record)) {
        // What the passes one after another start from, should the pipeline stop.
        const std::optional<LineMap> lines_before = lines ? std::optional<LineMap>(*lines) : std::nullopt;
        const std::optional<PrepRecord> record_before = record ? std::optional<PrepRecord>(*record) : std::nullopt;
        // What the pipeline wrote of the program before an early end is no
        // text of any pass: the file is left as the passes leave it.
        try {
            std::string prepared =
                prepare_line_by_line(source, files, directory, stop, library, lines, record, into, hand_over);
            directory.remove(files.scratch_name);
            if (into || !temporary) return prepared;
            (*temporary)->write(std::move(prepared), files.prepared_in_memory_below);
            return {};
        } catch (const StopInPipeline&) {
            if (hand_over) hand_over->abandon();  // its reader read no text of any pass
            if (lines) *lines = *lines_before;
            if (record) *record = *record_before;
            if (into)
                if (const std::error_code error = into->discard())
                    throw EarlyEnd::write_failure(files.temporary_name, error);
        } catch (...) {
            if (into) (void)into->discard();
            throw;
        }
    }
    std::string source_text = source.whole_text();
    std::string text = expand_includes(source_text, directory, stop, lines, record);
    std::string().swap(source_text);  // read by no later pass: its room serves them
    end_if_cancelled(cancel);
    text = substitute_defines(text, files.source_name, stop, lines, record);
    end_if_cancelled(cancel);
    if (library) {
        int32_t library_file = -1;
        if (lines) {
            library_file = static_cast<int32_t>(lines->files.size());
            lines->files.push_back(directory.display_name_of_located(library->path));
        }
        text = expand_macros(text, library->text, stop, lines, record, library_file);
        end_if_cancelled(cancel);
    }
    text = flatten_expressions(text, stop, lines);
    directory.remove(files.scratch_name);
    if (!temporary) return text;
    (*temporary)->write(std::move(text), files.prepared_in_memory_below);
    return {};
}

std::string prepare_source(std::string source_text, const PrepFiles& files,
                           const platform::Directory& directory, LineMap* lines, PrepRecord* record,
                           const std::atomic<bool>* cancel, std::optional<platform::StoredText>* temporary,
                           std::string* library_not_read) {
    WholeProgram source(std::move(source_text));
    return prepare_source(source, files, directory, lines, record, cancel, temporary, library_not_read);
}

}  // namespace vorn::prep
