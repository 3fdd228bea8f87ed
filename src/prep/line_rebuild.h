// The text passes again over one segment's physical line, every byte tracked:
// how a run whose line map keeps segments only (output/source_segments.h)
// finds the columns of a line of its prepared program. The define table is
// fixed once the define section ends, the macro library does not change during
// a run and the flattening rewrites one statement at a time, so the lines the
// passes make of a physical line depend on that line alone, the definitions
// and the library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "platform/files.h"
#include "prep/prep_record.h"

namespace vorn::prep {

// What a run found that the passes read again.
struct RebuildInputs {
    const LineMap& map;                      // the run's, of segments only
    std::span<const DefineRecord> defines;   // in the order of the define section
    std::optional<std::string_view> library; // the macro library's text, when there is one
    int32_t library_file = -1;               // in the map's files
    const platform::Directory& directory;
};

struct RebuiltSegment {
    LineMap lines;       // of `text`, with the run's files
    PrepRecord record;   // the uses of defines and macro calls in it
    std::string text;    // what the passes made of the whole physical line
    int32_t first_line = 0;  // the line of `text` (from 1) where the segment's own lines begin; 0: none
};

// The passes over `physical_line` (with its line end), the line that segment
// `segment` of the run's map starts; nothing when a pass stops on it.
std::optional<RebuiltSegment> rebuild_segment(const RebuildInputs& inputs, uint32_t segment,
                                              std::string_view physical_line);

}  // namespace vorn::prep
