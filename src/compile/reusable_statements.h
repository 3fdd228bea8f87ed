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
#include <vector>

#include "lex/scanner.h"
#include "output/instruction.h"

namespace vorn {

class ReusableStatements {
public:
    // Pass 1: the statement that started at `start` has compiled into `instruction`
    // (with `register_class_or_channel`); the scanner stands at its end.
    void keep(const ScannerPlace& start, const Scanner& scanner, const Instruction& instruction,
              int32_t register_class_or_channel);

    // Pass 2, at `start`: when pass 1 kept the statement that starts there, fills
    // `instruction` and `register_class_or_channel` as compiling would, moves the scanner to
    // the statement's end and returns true.
    bool take(const ScannerPlace& start, Scanner& scanner, Instruction& instruction, int32_t& register_class_or_channel);

    // Room for a program of that many lines, so that keeping never moves what was kept.
    void reserve_for_lines(size_t line_count);

    // Pass 2 starts taking from the first statement kept.
    void rewind() { next_ = next_word_ = 0; }

private:
    // Kept small: a large program keeps millions. A statement whose end or
    // register class does not fit these fields is simply not kept.
    struct Kept {
        int32_t start_line;
        int32_t hllcode;
        uint16_t start_cursor;
        uint16_t end_cursor;
        uint16_t end_line_advance;  // lines from the start to the end
        int16_t end_column;
        TokenKind end_kind;
        unsigned char end_current;
        uint8_t word_count;
        int8_t register_class_or_channel;
    };
    static_assert(sizeof(Kept) <= 24);

    std::vector<Kept> kept_;
    std::vector<uint16_t> words_;  // the kept instructions' words, in order (only their low 16 bits are ever written)
    size_t next_ = 0;
    size_t next_word_ = 0;
};

}  // namespace vorn
