#include "output/emission.h"

#include <algorithm>
#include <cstring>

#include "output/format.h"

namespace vorn {

namespace {

constexpr size_t longest_listing_line = 5 + 8 + 1;

// A line of four hexadecimal digits, a 16-bit value's, after four blanks and
// the marker: the blanks go in one 8-byte store that the digits then overwrite.
char* put_short_line(char* out, char marker, uint32_t value) {
    std::memcpy(out, "        ", 8);
    out[4] = marker;
    std::memcpy(out + 5, &hex_digit_pairs[2 * ((value >> 8) & 0xFF)], 2);
    std::memcpy(out + 7, &hex_digit_pairs[2 * (value & 0xFF)], 2);
    out[9] = '\n';
    return out + 10;
}

// One listing line of an instruction: four blanks, the marker, the value as
// "%04X", a newline. Returns the end of what it wrote.
char* put_listing_line(char* out, char marker, uint32_t value) {
    if (value <= 0xFFFF) return put_short_line(out, marker, value);
    std::memcpy(out, "    ", 4);
    out[4] = marker;
    out = put_hex(out + 5, value, 4);
    *out++ = '\n';
    return out;
}

// The same for a word's low 16 bits, which always take four digits.
char* put_word_line(char* out, uint32_t low_word) { return put_short_line(out, ' ', low_word); }

// The instruction's listing lines: the listing index after "$", the hllcode,
// then the word count and each word with their low 16 bits ("%04hX"). Where
// they may reach the next page, each line opens it when the page is full.
template <bool may_open_page, class AnyInstruction>
char* put_instruction_lines(char* out, Listing& listing, const AnyInstruction& instruction, int word_count) {
    auto line = [&listing](char* at) { return may_open_page ? listing.begin_line(at) : at; };
    out = put_listing_line(line(out), '$', static_cast<uint32_t>(listing.listing_index));
    out = put_listing_line(line(out), ' ', static_cast<uint32_t>(instruction.hllcode));
    out = put_word_line(line(out), static_cast<uint32_t>(instruction.word_count) & 0xFFFF);
    for (size_t i = 0; i < static_cast<size_t>(word_count); ++i) out = put_word_line(line(out), low_word(instruction, i));
    return out;
}

template <class AnyInstruction>
void emit(const AnyInstruction& instruction, Listing& listing, DownloadFile& download) {
    const int word_count = std::clamp(instruction.word_count, 0, Instruction::max_words);
    const int line_count = 3 + word_count;
    char* out = listing.room_for_lines(line_count, longest_listing_line);
    out = listing.take_lines_on_page(line_count) ? put_instruction_lines<false>(out, listing, instruction, word_count)
                                                 : put_instruction_lines<true>(out, listing, instruction, word_count);
    listing.end_lines(out);
    ++listing.listing_index;
    download.append(instruction);
}

}  // namespace

void emit_instruction(const Instruction& instruction, Listing& listing, DownloadFile& download) {
    emit(instruction, listing, download);
}

void emit_instruction(const KeptInstruction& instruction, Listing& listing, DownloadFile& download) {
    emit(instruction, listing, download);
}

}  // namespace vorn
