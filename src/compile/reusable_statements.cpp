#include "compile/reusable_statements.h"

namespace vorn {
namespace {

// Numbers are written seven bits a byte, low bits first; the high bit of a byte
// says that another follows. Signed numbers are folded first (0, -1, 1, -2, ...
// become 0, 1, 2, 3, ...) so that small negative numbers stay short.
constexpr size_t longest_number = 5;
// Nine numbers, two bytes and the words (a 16-bit word takes at most three bytes).
constexpr size_t longest_record = 9 * longest_number + 2 + Instruction::max_words * 3;

unsigned char* put_unsigned(unsigned char* out, uint32_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<unsigned char>(value);
    return out;
}

unsigned char* put_signed(unsigned char* out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return put_unsigned(out, (bits << 1) ^ (value < 0 ? ~uint32_t{0} : 0));
}

uint32_t get_unsigned(const unsigned char*& in) {
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= uint32_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return value;
    }
}

int32_t get_signed(const unsigned char*& in) {
    const uint32_t folded = get_unsigned(in);
    return static_cast<int32_t>((folded >> 1) ^ (0 - (folded & 1)));
}

}  // namespace

// A record: the start line (on from the record before), start cursor, the end's
// line (on from the start), cursor, column, token kind and look-ahead, the
// hllcode, the register class or channel, the word count and the words.
struct ReusableStatements::Record {
    int32_t start_line;
    uint32_t start_cursor;
    ScannerPlace end;
    int32_t hllcode;
    int32_t register_class_or_channel;
    int32_t word_count;
    const unsigned char* words;
};

void ReusableStatements::keep(const ScannerPlace& start, const Scanner& scanner, const Instruction& instruction,
                              int32_t register_class_or_channel) {
    const ScannerPlace end = scanner.place();
    // Only statements that run forward from the last one kept; the rest are
    // simply compiled again.
    if (instruction.word_count < 0 || instruction.word_count > Instruction::max_words ||
        start.line_number < last_kept_line_ || end.line_number < start.line_number)
        return;
    unsigned char* out = room_for_record();
    unsigned char* const begin = out;
    out = put_unsigned(out, static_cast<uint32_t>(start.line_number - last_kept_line_));
    out = put_unsigned(out, start.cursor);
    out = put_unsigned(out, static_cast<uint32_t>(end.line_number - start.line_number));
    out = put_unsigned(out, end.cursor);
    out = put_signed(out, end.column);
    out = put_signed(out, static_cast<int32_t>(end.kind));
    *out++ = end.current;
    out = put_signed(out, instruction.hllcode);
    out = put_signed(out, register_class_or_channel);
    *out++ = static_cast<unsigned char>(instruction.word_count);
    for (int i = 0; i < instruction.word_count; ++i)
        out = put_unsigned(out, static_cast<uint16_t>(instruction.words[static_cast<size_t>(i)]));
    blocks_.back().used += static_cast<size_t>(out - begin);
    last_kept_line_ = start.line_number;
}

unsigned char* ReusableStatements::room_for_record() {
    if (blocks_.empty() || block_size - blocks_.back().used < longest_record)
        blocks_.push_back({std::make_unique_for_overwrite<unsigned char[]>(block_size), 0});
    return blocks_.back().bytes.get() + blocks_.back().used;
}

void ReusableStatements::rewind() {
    read_block_ = read_offset_ = 0;
    read_line_ = 0;
}

const unsigned char* ReusableStatements::next_record() const {
    if (read_block_ >= blocks_.size()) return nullptr;
    return blocks_[read_block_].bytes.get() + read_offset_;
}

ReusableStatements::Record ReusableStatements::read_record(const unsigned char* at) const {
    Record record;
    record.start_line = read_line_ + static_cast<int32_t>(get_unsigned(at));
    record.start_cursor = get_unsigned(at);
    record.end.line_number = record.start_line + static_cast<int32_t>(get_unsigned(at));
    record.end.cursor = static_cast<uint16_t>(get_unsigned(at));
    record.end.column = get_signed(at);
    record.end.kind = static_cast<TokenKind>(get_signed(at));
    record.end.current = *at++;
    record.hllcode = get_signed(at);
    record.register_class_or_channel = get_signed(at);
    record.word_count = *at++;
    record.words = at;
    return record;
}

bool ReusableStatements::take(const ScannerPlace& start, Scanner& scanner, Instruction& instruction,
                              int32_t& register_class_or_channel) {
    // Statements pass 2 compiles itself can end elsewhere than in pass 1; the
    // kept ones that start before this place are never reached.
    while (const unsigned char* at = next_record()) {
        const Record record = read_record(at);
        if (record.start_line > start.line_number ||
            (record.start_line == start.line_number && record.start_cursor > start.cursor))
            return false;
        const bool reached = record.start_line == start.line_number && record.start_cursor == start.cursor;
        if (reached) instruction.start(record.hllcode);
        const unsigned char* words = record.words;
        for (int32_t i = 0; i < record.word_count; ++i) {
            const uint32_t word = get_unsigned(words);
            if (reached) instruction.append(static_cast<int32_t>(word));
        }
        read_line_ = record.start_line;
        read_offset_ = static_cast<size_t>(words - blocks_[read_block_].bytes.get());
        if (read_offset_ == blocks_[read_block_].used) {
            ++read_block_;
            read_offset_ = 0;
        }
        if (reached) {
            register_class_or_channel = record.register_class_or_channel;
            scanner.move_to(record.end);
            return true;
        }
    }
    return false;
}

}  // namespace vorn
