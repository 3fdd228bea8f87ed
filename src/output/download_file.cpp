/*
 * Lays the header out in a 50-byte string and puts it over the front of the output, first with
 * zero totals at a restart and again with the final ones, which are known only after the last
 * append.
 */
#include "output/download_file.h"

#include <string>

namespace vorn {
namespace {

void put_u16(std::string& out, size_t at, uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, size_t at, uint32_t value) {
    put_u16(out, at, value & 0xFFFF);
    put_u16(out, at + 2, value >> 16);
}

// 20 + 2 * 15 = 50: the byte-order words end the header, so the loop in write_header cannot run
// past its string.
static_assert(DownloadFile::byte_order_at + 2 * DownloadFile::byte_order_word_count == DownloadFile::header_size);

}  // namespace

void DownloadFile::write_header(int32_t instruction_count, uint32_t checksum) {
    std::string header(header_size, '\0');
    for (size_t i = 0; i < signature.size(); ++i) header[signature_at + i] = static_cast<char>(signature[i]);
    put_u32(header, instruction_count_at, static_cast<uint32_t>(instruction_count));
    put_u32(header, checksum_at, checksum);
    put_u16(header, major_version_at, static_cast<uint16_t>(major_version));
    put_u16(header, minor_version_at, static_cast<uint16_t>(minor_version));
    for (int k = 1; k <= byte_order_word_count; ++k)
        put_u16(header, byte_order_at + 2 * static_cast<size_t>(k - 1), byte_order_word(k));
    header_checksum_ = checksum;
    output_.replace(0, header);
}

void DownloadFile::restart() {
    output_.clear();
    instruction_count_ = 0;
    checksum_ = 0;
    program_size_ = 0;
    write_header(0, 0);
}

// The count is the caller's, not instruction_count_; the checksum is the sum append has built up.
void DownloadFile::rewrite_header(int32_t instruction_count) { write_header(instruction_count, checksum_); }

}  // namespace vorn
