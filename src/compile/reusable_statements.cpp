#include "compile/reusable_statements.h"

#include <cstring>

namespace vorn {
namespace {

// Numbers are written seven bits a byte, low bits first; the high bit of a byte
// says that another follows. Signed numbers are folded first (0, -1, 1, -2, ...
// become 0, 1, 2, 3, ...) so that small negative numbers stay short.
constexpr size_t longest_number = 5;
// The words are kept as their low 16 bits, two bytes each in the machine's
// order: pass 1 copies them in bulk and pass 2 emits them from where they are,
// where a variable length would decode each.
constexpr size_t word_size = sizeof(uint16_t);
// Pass 1 writes the words in strokes of a fixed count, which the compiler makes
// a few vector operations; the last stroke may copy words past the
// instruction's, into room the record leaves unused and the next record writes over.
constexpr size_t words_a_stroke = 8;
// The shape and look-ahead bytes, eight numbers, the word count and the words,
// and what the last stroke of words may write past them.
constexpr size_t longest_record =
    2 + 8 * longest_number + 1 + (Instruction::max_words + words_a_stroke - 1) * word_size;

// What a record leaves out, one bit each.
enum Shape : unsigned char {
    starts_where_last_ended = 1,  // no start line and cursor: the end of the record before
    ends_at_line_end = 2,         // no end cursor and look-ahead: the newline that ends the end line
    column_at_cursor = 4,         // no end column: the end cursor's (no TAB before it in its line)
};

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

void put_word(unsigned char* out, int32_t word) {
    const auto low_bits = static_cast<uint16_t>(word);
    std::memcpy(out, &low_bits, word_size);
}

unsigned char* put_words(unsigned char* out, const Instruction& instruction) {
    const auto count = static_cast<size_t>(instruction.word_count);
    size_t i = 0;
    for (; i < count && i + words_a_stroke <= Instruction::max_words; i += words_a_stroke)
        for (size_t k = i; k < i + words_a_stroke; ++k) put_word(out + k * word_size, instruction.words[k]);
    for (; i < count; ++i) put_word(out + i * word_size, instruction.words[i]);
    return out + count * word_size;
}

int32_t get_signed(const unsigned char*& in) {
    const uint32_t folded = get_unsigned(in);
    return static_cast<int32_t>((folded >> 1) ^ (0 - (folded & 1)));
}

}  // namespace

// A record: its shape, then the start line (on from the end line of the record
// before) and cursor, the end line (on from the start), cursor and look-ahead,
// the end column, each unless the shape leaves it out; then the token kind, the
// hllcode, the register class or channel, the word count and the words.
void ReusableStatements::keep(const ScannerPlace& start, const Scanner& scanner, const Instruction& instruction,
                              int32_t register_class_or_channel) {
    const ScannerPlace end = scanner.place();
    // Only statements that run forward from the last one kept; the rest are
    // simply compiled again.
    if (instruction.word_count < 0 || instruction.word_count > Instruction::max_words ||
        start.line_number < last_kept_end_.line_number || end.line_number < start.line_number)
        return;
    unsigned char* out = room_for_record();
    unsigned char* const begin = out;
    unsigned char& shape = *out++;
    shape = 0;
    if (start.line_number == last_kept_end_.line_number && start.cursor == last_kept_end_.cursor) {
        shape |= starts_where_last_ended;
    } else {
        out = put_unsigned(out, static_cast<uint32_t>(start.line_number - last_kept_end_.line_number));
        out = put_unsigned(out, start.cursor);
    }
    out = put_unsigned(out, static_cast<uint32_t>(end.line_number - start.line_number));
    if (scanner.at_line_end()) {
        shape |= ends_at_line_end;
    } else {
        out = put_unsigned(out, end.cursor);
        *out++ = end.current;
    }
    if (end.column == end.cursor) shape |= column_at_cursor;
    else out = put_signed(out, end.column);
    out = put_unsigned(out, static_cast<uint32_t>(end.kind));
    out = put_signed(out, instruction.hllcode);
    out = put_signed(out, register_class_or_channel);
    *out++ = static_cast<unsigned char>(instruction.word_count);
    out = put_words(out, instruction);
    blocks_.back().used += static_cast<size_t>(out - begin);
    last_kept_end_ = end;
}

unsigned char* ReusableStatements::room_for_record() {
    if (blocks_.empty() || block_size - blocks_.back().used < longest_record) start_block();
    return blocks_.back().bytes.get() + blocks_.back().used;
}

void ReusableStatements::start_block() {
    blocks_.push_back({std::unique_ptr<unsigned char[]>(new unsigned char[block_size]), 0});
}

void ReusableStatements::rewind() {
    read_block_ = 0;
    read_end_ = blocks_.empty() ? nullptr : blocks_.front().bytes.get() + blocks_.front().used;
    last_read_end_ = {};
    find_next_record(blocks_.empty() ? nullptr : blocks_.front().bytes.get());
}

void ReusableStatements::find_next_record(const unsigned char* at) {
    if (at == read_end_) {  // the records of the next block, if any
        if (++read_block_ >= blocks_.size()) {
            next_ = nullptr;
            return;
        }
        at = blocks_[read_block_].bytes.get();
        read_end_ = at + blocks_[read_block_].used;
    }
    next_shape_ = *at++;
    if (next_shape_ & starts_where_last_ended) {
        next_start_ = last_read_end_;
    } else {
        next_start_.line_number = last_read_end_.line_number + static_cast<int32_t>(get_unsigned(at));
        next_start_.cursor = get_unsigned(at);
    }
    next_ = at;
}

void ReusableStatements::skip_next_record() {
    const unsigned char* at = next_;
    last_read_end_.line_number = next_start_.line_number + static_cast<int32_t>(get_unsigned(at));
    if (next_shape_ & ends_at_line_end) {
        last_read_end_.cursor = line_end_cursor;
    } else {
        last_read_end_.cursor = get_unsigned(at);
        ++at;  // the look-ahead
    }
    if (!(next_shape_ & column_at_cursor)) skip_numbers(at, 1);
    skip_numbers(at, 3);  // the token kind, the hllcode, the register class or channel
    const size_t word_count = *at++;
    find_next_record(at + word_count * word_size);
}

bool ReusableStatements::take(const ScannerPlace& start, Scanner& scanner, KeptInstruction& instruction,
                              int32_t& register_class_or_channel) {
    // A start at a line's end is known by its line alone; the scanner stands in
    // the start's line, whose end it knows.
    auto next_start_cursor = [&] {
        return next_start_.cursor == line_end_cursor ? scanner.line_end() : next_start_.cursor;
    };
    // Statements pass 2 compiles itself can end elsewhere than in pass 1; the
    // kept ones that start before this place are never reached.
    auto before_start = [&] {
        return next_start_.line_number != start.line_number ? next_start_.line_number < start.line_number
                                                             : next_start_cursor() < start.cursor;
    };
    while (next_ && before_start()) skip_next_record();
    if (!next_ || next_start_.line_number != start.line_number || next_start_cursor() != start.cursor) return false;
    const unsigned char* at = next_;
    ScannerPlace end;
    end.line_number = next_start_.line_number + static_cast<int32_t>(get_unsigned(at));
    const bool at_line_end = next_shape_ & ends_at_line_end;
    if (!at_line_end) {
        end.cursor = static_cast<uint16_t>(get_unsigned(at));
        end.current = *at++;
    }
    const bool column_at_end_cursor = next_shape_ & column_at_cursor;
    if (!column_at_end_cursor) end.column = get_signed(at);
    end.kind = static_cast<TokenKind>(get_unsigned(at));
    instruction.hllcode = get_signed(at);
    register_class_or_channel = get_signed(at);
    instruction.word_count = *at++;  // at most max_words: keep() takes no more
    instruction.words = at;
    at += static_cast<size_t>(instruction.word_count) * word_size;
    last_read_end_ = {end.line_number, at_line_end ? line_end_cursor : end.cursor};
    find_next_record(at);
    scanner.advance_to_line(end.line_number);
    if (at_line_end) {
        end.cursor = static_cast<uint16_t>(scanner.line_end());
        end.current = '\n';
    }
    if (column_at_end_cursor) end.column = end.cursor;
    scanner.move_to(end);
    return true;
}

}  // namespace vorn
