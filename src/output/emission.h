// Emission of the current instruction into the listing and the download file.
#pragma once

#include "output/download_file.h"
#include "output/instruction.h"
#include "output/kept_instruction.h"
#include "output/listing.h"

namespace vorn {

// Lists the instruction under its listing index (then the next index), appends it
// to the download file and adds it to the checksum and the program size.
void emit_instruction(const Instruction& instruction, Listing& listing, DownloadFile& download);
void emit_instruction(const KeptInstruction& instruction, Listing& listing, DownloadFile& download);

}  // namespace vorn
