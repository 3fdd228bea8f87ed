#include "output/emission.h"

#include <algorithm>
#include <cstring>

#include "output/format.h"

namespace vorn {

namespace {

constexpr size_t longest_listing_line = 5 + 8 + 1;

// One listing line of an instruction: four blanks, the marker, the value as
// "%04X", a newline. Returns the end of what it wrote.
char* put_listing_line(char* out, char marker, uint32_t value) {
    std::memcpy(out, "    ", 4);
    out[4] = marker;
    out = put_hex(out + 5, value, 4);
    *out++ = '\n';
    return out;
}

}  // namespace

void emit_instruction(const Instruction& instruction, Listing& listing, DownloadFile& download) {
    // The instruction's listing lines: the listing index after "$", the hllcode,
    // then the word count and each word with their low 16 bits ("%04hX").
    const int word_count = std::clamp(instruction.word_count, 0, Instruction::max_words);
    char* out = listing.room_for_lines(3 + word_count, longest_listing_line);
    auto put_line = [&](char marker, uint32_t value) {
        out = put_listing_line(listing.begin_line(out), marker, value);
    };
    put_line('$', static_cast<uint32_t>(listing.listing_index));
    put_line(' ', static_cast<uint32_t>(instruction.hllcode));
    put_line(' ', static_cast<uint32_t>(instruction.word_count) & 0xFFFF);
    for (int i = 0; i < word_count; ++i)
        put_line(' ', static_cast<uint32_t>(instruction.words[static_cast<size_t>(i)]) & 0xFFFF);
    listing.end_lines(out);
    ++listing.listing_index;
    download.append(instruction);
}

}  // namespace vorn
