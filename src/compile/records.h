// What pass 1 records for pass 2, and the statement counts of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/reusable_statements.h"
#include "compile/structure_records.h"
#include "compile/program_end.h"

namespace vorn {

// A program label as pass 1 recorded it.
struct ProgramLabel {
    std::string name;  // lower case
    int32_t instruction_index = 0;
    int32_t source_line = 0;
    bool contains_ret = false;
};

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
    // The names of the program label table, in its order: what the scanner resolves label references against.
    std::vector<std::string> label_names() const {
        std::vector<std::string> names;
        for (const ProgramLabel& label : labels) names.push_back(label.name);
        return names;
    }
    ProgramEndCounts end_counts() const {
        ProgramEndCounts result = counts;
        result.plc_start_index = plc_start_index;
        return result;
    }
};

}  // namespace vorn
