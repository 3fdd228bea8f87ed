// What pass 1 records for pass 2, and the statement counts of a pass.
#pragma once

#include <cstdint>
#include <vector>

#include "lex/scanner.h"
#include "output/diagnostics.h"

namespace vorn {

struct ProgramRecords {
    std::vector<ProgramLabel> labels;  // the program label table
    int32_t plc_start_index = -1;      // index of the PLC program's first instruction; -1: none
    ProgramEndCounts counts;           // statements counted in the current pass

    // Counts restart before pass 2; what pass 1 recorded stays.
    void restart_counts() { counts = ProgramEndCounts{}; }
    ProgramEndCounts end_counts() const {
        ProgramEndCounts result = counts;
        result.plc_start_index = plc_start_index;
        return result;
    }
};

}  // namespace vorn
