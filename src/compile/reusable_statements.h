// Most statements compile in pass 2 exactly as in pass 1: those whose compilers
// read nothing that differs between the passes (what pass 1 records for pass 2,
// the instruction counter) and that drew no report in pass 1.
// Pass 1 keeps each such statement's instruction and the place where it ends;
// pass 2, arriving where such a statement starts, takes the instruction and
// moves the scanner to the end (echoing the lines on the way) instead of
// compiling the statement again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "lex/scanner.h"
#include "output/instruction.h"
#include "output/kept_instruction.h"

namespace vorn {

class ReusableStatements {
public:
    // Pass 1: the statement that started at `start` has compiled into `instruction`
    // (with `register_class_or_channel`); the scanner stands at its end.
    void keep(const ScannerPlace& start, const Scanner& scanner, const Instruction& instruction,
              int32_t register_class_or_channel);

    // Pass 2, at `start`: when pass 1 kept the statement that starts there, points
    // `instruction` at the kept instruction (valid while this object lives), sets
    // `register_class_or_channel` as compiling would, moves the scanner to the
    // statement's end and returns true.
    bool take(const ScannerPlace& start, Scanner& scanner, KeptInstruction& instruction,
              int32_t& register_class_or_channel);

    // Pass 2 starts taking from the first statement kept.
    void rewind();

private:
    // A large program keeps millions of statements, so each is kept as a record
    // of variable-length numbers, mostly one byte a field, then the words at two
    // bytes each (emitted from here), and no field at all for what the usual statement shares with the one
    // before (it starts where that one ended) or with its line (it ends at its
    // line's end). The records fill blocks that never move, which take the room
    // the text passes freed rather than one reservation sized for the whole program.
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        size_t used = 0;
    };
    static constexpr size_t block_size = size_t{1} << 16;
    // A cursor that stands for the end of its line, whose length only the scanner knows.
    static constexpr uint32_t line_end_cursor = UINT32_MAX;
    // Where a kept statement ended: its line and cursor (or line_end_cursor).
    struct End {
        int32_t line_number = 0;
        uint32_t cursor = 0;
    };

    unsigned char* room_for_record();
    // Out of the way of the usual record, which fits the block it is written in.
    [[gnu::noinline]] void start_block();
    // Decodes where the record at `at` starts, on from the end of the one before;
    // past the last record, next_ is null.
    void find_next_record(const unsigned char* at);
    // Passes over the next record, which pass 2 does not reach.
    void skip_next_record();

    std::vector<Block> blocks_;
    ScannerPlace last_kept_end_;  // where the last record written ended
    // Pass 2: the next record, past its start, and where it starts.
    size_t read_block_ = 0;
    const unsigned char* read_end_ = nullptr;  // the end of the read block's records
    const unsigned char* next_ = nullptr;
    unsigned char next_shape_ = 0;
    End next_start_;
    End last_read_end_;  // of the record before the next one
};

}  // namespace vorn
