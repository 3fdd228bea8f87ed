// The statement counts a pass keeps and the checks of them at the end of the
// program: IF/ENDIF, ELSE, WHILE/WEND and program label/END pairs, and the PLC program.
#pragma once

#include <cstdint>

#include "output/diagnostics.h"

namespace vorn {

// The statement counts of pass 2 that the end-of-program checks compare.
struct ProgramEndCounts {
    int32_t ifs = 0, elses = 0, endifs = 0, whiles = 0, wends = 0;
    int32_t program_labels = 0, ends = 0;
    int32_t plc_start_index = -1;
};

// Reports every count that does not match as an error of the whole program.
void check_program_end(Diagnostics& diagnostics, const ProgramEndCounts& counts);

}  // namespace vorn
