#include "output/download_file.h"

namespace vorn {
namespace {

constexpr unsigned char header_signature[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x12, 0x34};

void put_u16(std::string& out, size_t at, uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, size_t at, uint32_t value) {
    put_u16(out, at, value & 0xFFFF);
    put_u16(out, at + 2, value >> 16);
}

}  // namespace

void DownloadFile::write_header(int32_t instruction_count, uint32_t checksum) {
    if (bytes_.size() < header_size) bytes_.resize(header_size);
    for (size_t i = 0; i < sizeof header_signature; ++i) bytes_[i] = static_cast<char>(header_signature[i]);
    put_u32(bytes_, 8, static_cast<uint32_t>(instruction_count));
    put_u32(bytes_, 12, checksum);
    put_u16(bytes_, 16, static_cast<uint16_t>(major_version));
    put_u16(bytes_, 18, static_cast<uint16_t>(minor_version));
    // Byte-order words: word k = 2k * 256 + (2k - 1), so the bytes read 01 02 ... 1E.
    for (uint32_t k = 1; k <= 15; ++k) put_u16(bytes_, 20 + 2 * (k - 1), 2 * k * 256 + (2 * k - 1));
}

void DownloadFile::restart() {
    bytes_.clear();
    checksum_ = 0;
    program_size_ = 0;
    write_header(0, 0);
}

void DownloadFile::append(const Instruction& instruction) {
    bytes_.push_back(static_cast<char>(instruction.hllcode & 0xFF));
    checksum_ += static_cast<uint32_t>(instruction.hllcode) & 0xFFFF;
    bytes_.push_back(static_cast<char>(instruction.word_count & 0xFF));
    program_size_ += instruction.word_count + 2;
    for (int i = 0; i < instruction.word_count && i < Instruction::max_words; ++i) {
        uint32_t word = static_cast<uint32_t>(instruction.words[static_cast<size_t>(i)]) & 0xFFFF;
        bytes_.push_back(static_cast<char>(word & 0xFF));
        bytes_.push_back(static_cast<char>(word >> 8));
        checksum_ += word;
    }
}

void DownloadFile::rewrite_header(int32_t instruction_count) { write_header(instruction_count, checksum_); }

uint32_t DownloadFile::header_checksum() const {
    if (bytes_.size() < header_size) return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes_[12 + static_cast<size_t>(i)]);
    return value;
}

}  // namespace vorn
