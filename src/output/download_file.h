// The download file: the 50-byte header, then the instructions, with the
// emission totals kept beside it. Built in memory, and written to its file in
// large pieces as it grows when it has one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "output/instruction.h"
#include "output/kept_instruction.h"
#include "output/piecewise_output.h"

namespace vorn {

class DownloadFile {
public:
    static constexpr size_t header_size = 50;
    static constexpr int16_t major_version = 5;
    static constexpr int16_t minor_version = 0;

    // The header's fields by byte offset, each little-endian.
    static constexpr size_t signature_at = 0;          // 8 bytes
    static constexpr size_t instruction_count_at = 8;  // 32 bits
    static constexpr size_t checksum_at = 12;          // 32 bits
    static constexpr size_t major_version_at = 16;     // 16 bits
    static constexpr size_t minor_version_at = 18;     // 16 bits
    static constexpr size_t byte_order_at = 20;        // 15 words
    static constexpr std::array<unsigned char, 8> signature = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x12, 0x34};
    static constexpr int byte_order_word_count = 15;
    // Byte-order word k (1 to 15) is 2k * 256 + (2k - 1), so that the bytes read 01 02 ... 1E.
    static constexpr uint16_t byte_order_word(int k) { return static_cast<uint16_t>(2 * k * 256 + (2 * k - 1)); }

    // Empties the file and writes the header with instruction count 0 and checksum 0;
    // instruction count, checksum and program size restart at 0.
    void restart();

    // From now on the bytes go to this file whenever a piece of them is complete
    // (null: all of them stay in memory). The file must outlive the use of it.
    void write_to(platform::OutputFile* file) { output_.write_to(file); }

    // Writes the bytes held in memory to the file, if there is one.
    void flush() { output_.flush(); }

    // What the hllcode and each word add to the checksum: their low 16 bits (the
    // word-count byte adds nothing).
    static constexpr uint32_t checksum_term(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFF; }

    // Appends one instruction (compiled or kept) and adds it to the checksum and
    // the program size. Inline, and word by word at fixed offsets, so that the
    // words go out in bulk within the emission of every instruction.
    template <class AnyInstruction>
    void append(const AnyInstruction& instruction) {
        const auto word_count = static_cast<size_t>(std::clamp(instruction.word_count, 0, Instruction::max_words));
        char* out = output_.room(2 + 2 * Instruction::max_words);
        out[0] = static_cast<char>(instruction.hllcode & 0xFF);
        out[1] = static_cast<char>(instruction.word_count & 0xFF);
        uint32_t checksum = checksum_ + checksum_term(instruction.hllcode);
        for (size_t i = 0; i < word_count; ++i) {
            const uint32_t term = low_word(instruction, i);
            out[2 + 2 * i] = static_cast<char>(term & 0xFF);
            out[3 + 2 * i] = static_cast<char>(term >> 8);
            checksum += term;
        }
        output_.commit(out + 2 + 2 * word_count);
        checksum_ = checksum;
        program_size_ += instruction.word_count + 2;
        ++instruction_count_;
    }

    // Rewrites the header with the final instruction count and the checksum.
    void rewrite_header(int32_t instruction_count);

    int32_t instruction_count() const { return instruction_count_; }  // appended since the restart
    uint32_t checksum() const { return checksum_; }
    int32_t program_size() const { return program_size_; }
    uint32_t header_checksum() const { return header_checksum_; }  // the checksum as the header holds it now
    // The bytes not yet written to the file: all of them when there is no file.
    std::string_view bytes() const { return output_.held(); }

private:
    void write_header(int32_t instruction_count, uint32_t checksum);
    PiecewiseOutput output_;
    int32_t instruction_count_ = 0;
    uint32_t checksum_ = 0;
    uint32_t header_checksum_ = 0;
    int32_t program_size_ = 0;
};

}  // namespace vorn
