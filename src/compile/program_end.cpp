/*
 * Compares the statement totals of a pass and reports each mismatch; only totals count, not order
 * or nesting, so one program can draw several reports.
 */
#include "compile/program_end.h"

#include "output/format.h"

namespace vorn {

void check_program_end(Diagnostics& diagnostics, const ProgramEndCounts& counts) {
    auto fail = [&](const std::string& text, ProgramPlace place) { diagnostics.report_program_error(text, place); };
    constexpr ProgramPlace end = ProgramPlace::end_of_program;
    if (counts.endifs < counts.ifs)
        fail(format("%d IF statement without ENDIF statement.", counts.ifs - counts.endifs), ProgramPlace::unclosed_if);
    else if (counts.endifs > counts.ifs)
        fail(format("%d ENDIF statement without IF statement.", counts.endifs - counts.ifs), end);
    // Separate from the ENDIF comparison: 1 IF, 2 ELSE and 1 ENDIF balance above, and this reports
    // 1 ELSE.
    if (counts.elses > counts.ifs)
        fail(format("%d ELSE statement without IF statement.", counts.elses - counts.ifs), end);
    if (counts.wends < counts.whiles)
        fail(format("%d WHILE statement without WEND statement.", counts.whiles - counts.wends),
             ProgramPlace::unclosed_while);
    else if (counts.wends > counts.whiles)
        fail(format("%d WEND statement without WHILE statement.", counts.wends - counts.whiles), end);
    // Surplus END statements draw no report; 3 labels with 1 END report 2 missing.
    if (counts.ends < counts.program_labels)
        fail(format("%d END statement missing", counts.program_labels - counts.ends), end);
    // ProgramRecords::end_counts fills in this index; restart_counts puts the one in the running
    // counts back to -1.
    if (counts.plc_start_index < 0) fail("PLC program missing", end);
}

}  // namespace vorn
