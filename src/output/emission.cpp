#include "output/emission.h"

#include "output/format.h"

namespace vorn {

void emit_instruction(const Instruction& instruction, Listing& listing, DownloadFile& download) {
    listing.write_line(format("    $%04X\n", static_cast<unsigned>(listing.listing_index)));
    ++listing.listing_index;
    listing.write_line(format("     %04X\n", static_cast<unsigned>(instruction.hllcode)));
    listing.write_line(format("     %04hX\n", static_cast<unsigned short>(instruction.word_count)));
    for (int i = 0; i < instruction.word_count && i < Instruction::max_words; ++i)
        listing.write_line(format("     %04hX\n", static_cast<unsigned short>(instruction.words[static_cast<size_t>(i)])));
    download.append(instruction);
}

}  // namespace vorn
