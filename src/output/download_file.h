// The download file built in memory: the 50-byte header, then the instructions,
// with the emission totals kept beside it.
#pragma once

#include <cstdint>
#include <string>

#include "output/instruction.h"

namespace vorn {

class DownloadFile {
public:
    static constexpr size_t header_size = 50;
    static constexpr int16_t major_version = 5;
    static constexpr int16_t minor_version = 0;

    // Empties the file and writes the header with instruction count 0 and checksum 0;
    // checksum and program size restart at 0.
    void restart();

    // Appends one instruction and adds it to the checksum and the program size.
    void append(const Instruction& instruction);

    // Rewrites the header with the final instruction count and the checksum.
    void rewrite_header(int32_t instruction_count);

    uint32_t checksum() const { return checksum_; }
    int32_t program_size() const { return program_size_; }
    uint32_t header_checksum() const;  // the checksum as the header holds it now
    const std::string& bytes() const { return bytes_; }

    // Instructions counted so far, the PLC entry instruction included: while a
    // statement compiler runs, the index its instruction will get.
    int32_t instruction_counter = 1;

private:
    void write_header(int32_t instruction_count, uint32_t checksum);
    std::string bytes_;
    uint32_t checksum_ = 0;
    int32_t program_size_ = 0;
};

}  // namespace vorn
