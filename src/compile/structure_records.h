// The IF/ELSE/ENDIF and WHILE/WEND bookkeeping: the structures open at the
// current statement, and the jump of every IF, ELSE and WHILE that pass 1 found
// for pass 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

// What an IF, ELSE or WHILE instruction becomes, by the statement's ordinal.
struct JumpRecord {
    int32_t hllcode = 0;   // 16/17 (IF without/with ELSE), 19 (ELSE), 20 (WHILE); 0: never closed
    int32_t distance = 0;  // forward distance in instructions from the statement itself
};

enum class StructureKind { if_block, while_loop };

// An IF or WHILE whose closing word has not come yet.
struct OpenStructure {
    StructureKind kind = StructureKind::if_block;
    int32_t ordinal = 0;
    int32_t index_after = 0;  // index of the instruction after the IF or WHILE
    bool has_else = false;
    int32_t else_ordinal = 0;
    int32_t index_after_else = 0;
    int32_t distance_to_else = 0;  // IF with ELSE: from the IF to the instruction after the ELSE
    int32_t line_number = 0;       // where its keyword stands: the prepared program's line
    int32_t column = 0;            // and the keyword's report column there
};

struct StructureRecords {
    static constexpr size_t array_capacity = 1024;  // IFs, ELSEs, WHILEs of a program
    static constexpr size_t open_capacity = 256;    // IFs, WHILEs open at once, each

    // Innermost last. Both passes keep it, so that both refuse the same misplaced words.
    std::vector<OpenStructure> open;
    // Filled by pass 1, read by pass 2.
    std::array<JumpRecord, array_capacity> ifs{};
    std::array<JumpRecord, array_capacity> elses{};
    std::array<JumpRecord, array_capacity> whiles{};
};

}  // namespace vorn
