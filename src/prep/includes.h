// The include pass: copies the source text, replacing every "#include" directive
// by its echo line and the expanded text of the named file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "platform/files.h"
#include "prep/fatal_stop.h"
#include "prep/line_steps.h"
#include "prep/pieces.h"
#include "prep/prep_record.h"

namespace vorn::prep {

class PipelineSegments;

// Include files deeper than this end the run like a file that cannot be opened,
// which also stops a file that includes itself.
inline constexpr int max_include_depth = 32;

// Longest include file name a directive may give.
inline constexpr std::size_t max_include_name_length = 79;

// What the include files of one program may produce, far beyond any real
// program: files included (each inclusion counts) and the expanded text, which
// may reach the stop's size limit. Files that include each other again and
// again would otherwise grow the text without end; the directive that would
// pass a limit ends the run with a fatal stop naming it, and of a file too
// large no more is read than the limit needs.
inline constexpr int max_include_expansions = 10000;

// The expanded text. On a fatal error the temporary source file is left with
// what was expanded up to the failure. Given a line map whose files[0] names the
// program file, fills its lines and adds each include file to its files; given
// a record, adds every directive to it as it is met.
std::string expand_includes(std::string_view source_text, const platform::Directory& directory,
                            const FatalStop& stop, LineMap* lines = nullptr, PrepRecord* record = nullptr);

// The pass over one physical line of a file (its line end included), line
// `origin.line` of file `origin.file` of the map: every directive echoed as the
// pass echoes it, no file's text put in; `lines` gets its layer.
std::string echo_includes(std::string_view physical_line, LineOrigin origin, const platform::Directory& directory,
                          const FatalStop& stop, LineMap& lines, PrepRecord& record);

// The include pass as the first of the passes run together over the lines of
// the program: it takes the source a run of whole lines at a time and hands
// each line it writes to the pass after it. Given a line map, it adds the
// include files to its files and, given `segments`, says there where its
// text continues from; given a record, it adds the directives.
class IncludeStep {
public:
    virtual ~IncludeStep() = default;
    // Whole lines of the source, in order; the source's last line may lack its line end.
    virtual void take_lines(std::string_view source_lines) = 0;
    // After the source's last line.
    virtual void finish() = 0;
};

std::unique_ptr<IncludeStep> include_step(const platform::Directory& directory, const FatalStop& stop,
                                          LineConsumer& next, LineMap* lines = nullptr, PrepRecord* record = nullptr,
                                          PipelineSegments* segments = nullptr);

}  // namespace vorn::prep
