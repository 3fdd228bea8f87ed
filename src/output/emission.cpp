#include "output/emission.h"

#include <algorithm>
#include <array>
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
    // The instruction's listing lines go to the listing in one piece: the listing
    // index after "$", the hllcode, then the word count and each word with their
    // low 16 bits ("%04hX").
    std::array<char, (3 + Instruction::max_words) * longest_listing_line> lines;
    const int word_count = std::clamp(instruction.word_count, 0, Instruction::max_words);
    char* end = put_listing_line(lines.data(), '$', static_cast<uint32_t>(listing.listing_index));
    end = put_listing_line(end, ' ', static_cast<uint32_t>(instruction.hllcode));
    end = put_listing_line(end, ' ', static_cast<uint32_t>(instruction.word_count) & 0xFFFF);
    for (int i = 0; i < word_count; ++i)
        end = put_listing_line(end, ' ', static_cast<uint32_t>(instruction.words[static_cast<size_t>(i)]) & 0xFFFF);
    listing.write_lines({lines.data(), static_cast<size_t>(end - lines.data())}, 3 + word_count);
    ++listing.listing_index;
    download.append(instruction);
}

}  // namespace vorn
