#include "compile/program_end.h"

#include "output/format.h"

namespace vorn {

void check_program_end(Diagnostics& diagnostics, const ProgramEndCounts& counts) {
    auto fail = [&](const std::string& text) { diagnostics.report_program_error(text); };
    if (counts.endifs < counts.ifs)
        fail(format("%d IF statement without ENDIF statement.", counts.ifs - counts.endifs));
    else if (counts.endifs > counts.ifs)
        fail(format("%d ENDIF statement without IF statement.", counts.endifs - counts.ifs));
    if (counts.elses > counts.ifs)
        fail(format("%d ELSE statement without IF statement.", counts.elses - counts.ifs));
    if (counts.wends < counts.whiles)
        fail(format("%d WHILE statement without WEND statement.", counts.whiles - counts.wends));
    else if (counts.wends > counts.whiles)
        fail(format("%d WEND statement without WHILE statement.", counts.wends - counts.whiles));
    if (counts.ends < counts.program_labels)
        fail(format("%d END statement missing", counts.program_labels - counts.ends));
    if (counts.plc_start_index < 0) fail("PLC program missing");
}

}  // namespace vorn
