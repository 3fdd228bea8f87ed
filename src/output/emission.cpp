#include "output/emission.h"

#include "output/format.h"

namespace vorn {

namespace {

// One listing line: the prefix, the value as "%04X", a newline.
void write_hex_line(Listing& listing, std::string_view prefix, uint32_t value) {
    std::string& line = listing.new_line();
    line += prefix;
    append_hex(line, value, 4);
    line.push_back('\n');
}

}  // namespace

void emit_instruction(const Instruction& instruction, Listing& listing, DownloadFile& download) {
    write_hex_line(listing, "    $", static_cast<uint32_t>(listing.listing_index));
    ++listing.listing_index;
    write_hex_line(listing, "     ", static_cast<uint32_t>(instruction.hllcode));
    // The word count and the words show their low 16 bits ("%04hX").
    write_hex_line(listing, "     ", static_cast<uint32_t>(instruction.word_count) & 0xFFFF);
    for (int i = 0; i < instruction.word_count && i < Instruction::max_words; ++i)
        write_hex_line(listing, "     ", static_cast<uint32_t>(instruction.words[static_cast<size_t>(i)]) & 0xFFFF);
    download.append(instruction);
}

}  // namespace vorn
