// The text passes that run over the whole program before it is compiled:
// include files, #define substitution, the macro library, expression flattening.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "platform/files.h"
#include "prep/prep_record.h"

namespace vorn::prep {

struct PrepFiles {
    std::string temporary_name;  // the temporary source file, base + ".TMP"
    std::string scratch_name;    // the scratch file, base + ".TM1"
    std::string source_name;     // the source file as opened (".HLL" added when the word had no ".")
};

// Runs the passes in order over the source text (already read in text mode;
// freed once the include pass has read it) and returns the prepared program; the temporary source file is created empty
// and, when a pass ends the run, left as that pass defines. A failure ends the
// run by throwing EarlyEnd. Given a line map whose files[0] names the program
// file, leaves in it where each line and byte of the prepared program came from
// (the macro library among the files when there is one); given a record, what
// the passes found (directives, definitions, macros). Given a cancel flag,
// ends the run between two passes once it is set (EarlyEnd::cancelled).
std::string prepare_source(std::string source_text, const PrepFiles& files,
                           const platform::Directory& directory, LineMap* lines = nullptr,
                           PrepRecord* record = nullptr, const std::atomic<bool>* cancel = nullptr);

}  // namespace vorn::prep
