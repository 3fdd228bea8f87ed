#include "prep/line_rebuild.h"

#include "output/early_end.h"
#include "prep/defines.h"
#include "prep/fatal_stop.h"
#include "prep/flatten.h"
#include "prep/includes.h"
#include "prep/macros.h"
#include "prep/pieces.h"

namespace vorn::prep {

std::optional<RebuiltSegment> rebuild_segment(const RebuildInputs& inputs, uint32_t segment,
                                              std::string_view physical_line) {
    const SegmentStart start = inputs.map.segment_starts[segment];
    // The run has passed this line; a stop here would write nothing anyway.
    const platform::Directory nowhere = platform::Directory::read_only(inputs.directory.root(), {});
    const FatalStop stop({}, {}, nowhere);
    RebuiltSegment rebuilt;
    rebuilt.lines.files = inputs.map.files;
    try {
        std::string text = echo_includes(physical_line, {start.file, start.line}, nowhere, stop, rebuilt.lines,
                                         rebuilt.record);
        text = substitute_defines_again(text, inputs.defines, segment < inputs.map.first_substituted_segment, stop,
                                        rebuilt.lines, rebuilt.record);
        if (inputs.library)
            text = expand_macros(text, *inputs.library, stop, &rebuilt.lines, &rebuilt.record, inputs.library_file);
        rebuilt.text = flatten_expressions(text, stop, &rebuilt.lines);
    } catch (const EarlyEnd&) {
        return std::nullopt;
    }
    // The lines of a physical line stand in the order of their columns: the
    // segment's begin with the first that does not begin in front of it.
    const auto lines = static_cast<int32_t>(rebuilt.lines.line_count());
    for (int32_t line = 1; line <= lines; ++line) {
        const OriginalRange first_byte = rebuilt.lines.original(line, 0, 1);
        if (first_byte.file == start.file && first_byte.line == start.line && first_byte.begin >= start.column) {
            rebuilt.first_line = line;
            break;
        }
    }
    return rebuilt;
}

}  // namespace vorn::prep
