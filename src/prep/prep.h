// The text passes that run over the whole program before it is compiled:
// include files, #define substitution, the macro library, expression flattening.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "platform/files.h"
#include "platform/text_hand_over.h"
#include "prep/prep_record.h"
#include "prep/program_source.h"

namespace vorn::prep {

struct PrepFiles {
    std::string temporary_name;  // the temporary source file, base + ".TMP"
    std::string scratch_name;    // the scratch file, base + ".TM1"
    std::string source_name;     // the source file as opened (".HLL" added when the word had no ".")
    std::size_t prepared_in_memory_below = 0;  // a shorter prepared program stays in memory (StoredText)
};

// Runs the passes in order over the source's text, read in text mode, and
// returns the prepared program; where the passes run together the text is
// never whole in memory, where they run one after another it is freed once the
// include pass has read it. The temporary source file is created empty and,
// when a pass ends the run, left as that pass defines. A failure ends the run
// by throwing EarlyEnd. Given a line map whose files[0] names the program file,
// leaves in it where each line and byte of the prepared program came from (the
// macro library among the files when there is one); given a record, what the
// passes found (directives, definitions, macros). Given a cancel flag, ends
// the run between two passes once it is set (EarlyEnd::cancelled). Given
// `temporary`, the temporary source file is handed over there as soon as it is
// created, and the prepared program is written into it (StoredText, in memory
// when shorter than `files.prepared_in_memory_below`; where the passes run
// together, as its lines are finished) and not returned; else the file is
// closed at once. Given `library_not_read`, says there why a macro
// library that is there could not be read (the passes go on as without one);
// empty when it was read or there is none. Given `hand_over`, where the passes
// run together (passes_run_together), the prepared program is handed on there
// too as its lines are finished, for a reader on another thread, and ended
// there once it is whole; a stop in the pipeline abandons it before the
// passes run again one after another.
std::string prepare_source(ProgramSource& source, const PrepFiles& files, const platform::Directory& directory,
                           LineMap* lines = nullptr, PrepRecord* record = nullptr,
                           const std::atomic<bool>* cancel = nullptr,
                           std::optional<platform::StoredText>* temporary = nullptr,
                           std::string* library_not_read = nullptr, platform::TextHandOver* hand_over = nullptr);

// Whether the passes run together over the lines of the program, given the
// map and the record prepare_source is given: unless someone keeps the line
// map (but for its segments) or the record of a run without a map.
bool passes_run_together(const LineMap* lines, const PrepRecord* record);

// The same over a text already whole in memory.
std::string prepare_source(std::string source_text, const PrepFiles& files,
                           const platform::Directory& directory, LineMap* lines = nullptr,
                           PrepRecord* record = nullptr, const std::atomic<bool>* cancel = nullptr,
                           std::optional<platform::StoredText>* temporary = nullptr,
                           std::string* library_not_read = nullptr);

}  // namespace vorn::prep
