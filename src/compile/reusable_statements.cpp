#include "compile/reusable_statements.h"

namespace vorn {
namespace {

// Numbers are written seven bits a byte, low bits first; the high bit of a byte
// says that another follows. Signed numbers are folded first (0, -1, 1, -2, ...
// become 0, 1, 2, 3, ...) so that small negative numbers stay short.
constexpr size_t longest_number = 5;
// Nine numbers, two bytes and the words (a 16-bit word takes at most three bytes).
constexpr size_t longest_record = 9 * longest_number + 2 + Instruction::max_words * 3;

inline unsigned char* put_unsigned(unsigned char* out, uint32_t value) {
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

inline uint32_t get_unsigned(const unsigned char*& in) {
    if (*in < 0x80) return *in++;
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= uint32_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return value;
    }
}

void skip_numbers(const unsigned char*& in, int count) {
    for (; count > 0; --count) get_unsigned(in);
}

int32_t get_signed(const unsigned char*& in) {
    const uint32_t folded = get_unsigned(in);
    return static_cast<int32_t>((folded >> 1) ^ (0 - (folded & 1)));
}

}  // namespace

// A record: the start line (on from the record before) and cursor, then the
// end's line (on from the start), cursor, column, token kind and look-ahead, the
// hllcode, the register class or channel, the word count and the words.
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
        blocks_.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[block_size]), 0});
    return blocks_.back().bytes.get() + blocks_.back().used;
}

void ReusableStatements::rewind() {
    read_block_ = 0;
    read_end_ = blocks_.empty() ? nullptr : blocks_.front().bytes.get() + blocks_.front().used;
    find_next_record(blocks_.empty() ? nullptr : blocks_.front().bytes.get(), 0);
}

void ReusableStatements::find_next_record(const unsigned char* at, int32_t previous_start_line) {
    if (at == read_end_) {  // the records of the next block, if any
        if (++read_block_ >= blocks_.size()) {
            next_ = nullptr;
            return;
        }
        at = blocks_[read_block_].bytes.get();
        read_end_ = at + blocks_[read_block_].used;
    }
    next_start_line_ = previous_start_line + static_cast<int32_t>(get_unsigned(at));
    next_start_cursor_ = get_unsigned(at);
    next_ = at;
}

bool ReusableStatements::take(const ScannerPlace& start, Scanner& scanner, Instruction& instruction,
                              int32_t& register_class_or_channel) {
    // Statements pass 2 compiles itself can end elsewhere than in pass 1; the
    // kept ones that start before this place are never reached.
    auto before_start = [&] {
        return next_start_line_ < start.line_number ||
               (next_start_line_ == start.line_number && next_start_cursor_ < start.cursor);
    };
    while (next_ && before_start()) {
        const unsigned char* at = next_;
        skip_numbers(at, 4);  // the end's line, cursor, column and kind
        ++at;                 // its look-ahead
        skip_numbers(at, 2);  // the hllcode, the register class or channel
        skip_numbers(at, *at++);
        find_next_record(at, next_start_line_);
    }
    if (!next_ || next_start_line_ != start.line_number || next_start_cursor_ != start.cursor) return false;
    const unsigned char* at = next_;
    ScannerPlace end;
    end.line_number = next_start_line_ + static_cast<int32_t>(get_unsigned(at));
    end.cursor = static_cast<uint16_t>(get_unsigned(at));
    end.column = get_signed(at);
    end.kind = static_cast<TokenKind>(get_signed(at));
    end.current = *at++;
    instruction.hllcode = get_signed(at);
    register_class_or_channel = get_signed(at);
    const int word_count = *at++;  // at most max_words: keep() takes no more
    instruction.word_count = word_count;
    for (size_t i = 0; i < static_cast<size_t>(word_count); ++i)
        instruction.words[i] = static_cast<int32_t>(get_unsigned(at));
    find_next_record(at, next_start_line_);
    scanner.move_to(end);
    return true;
}

}  // namespace vorn
