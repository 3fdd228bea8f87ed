// What pass 1 records for pass 2, and the statement counts of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/reusable_statements.h"
#include "compile/structure_records.h"
#include "lex/scanner.h"
#include "output/diagnostics.h"

namespace vorn {

struct ProgramRecords {
    static constexpr size_t label_capacity = 99;     // program labels, plc_program: included
    static constexpr size_t label_name_limit = 21;   // characters of a label name

    std::vector<ProgramLabel> labels;  // the program label table, built by pass 1
    int32_t plc_start_index = -1;      // index of the PLC program's first instruction; -1: none
    StructureRecords structure;
    ProgramEndCounts counts;                 // statements counted in the current pass
    std::vector<std::string> pass_2_labels;  // names defined so far in pass 2, to find duplicates
    ReusableStatements reusable;             // the statements pass 2 need not compile again

    // Counts restart before pass 2; what pass 1 recorded stays.
    void restart_counts() {
        counts = ProgramEndCounts{};
        structure.open.clear();
        pass_2_labels.clear();
        reusable.rewind();
    }
    ProgramEndCounts end_counts() const {
        ProgramEndCounts result = counts;
        result.plc_start_index = plc_start_index;
        return result;
    }
};

}  // namespace vorn
