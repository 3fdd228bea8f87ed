/*
 * Feeds instructions to the download file and compares its bytes, its checksum and its size.
 * Instructions are appended after a fixed header of 50 bytes, which is written first with a zero
 * count and checksum and filled in again once both are known. Emission writes each instruction to
 * the listing and the download file together. The same bytes must result whether the file is kept
 * in memory or streamed to disk.
 */
#include <gtest/gtest.h>

#include "output/download_file.h"
#include "output/emission.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

// Only the count and the checksum vary, both stored low byte first in bytes 8 to 15. The count is
// given as one byte, enough for these tests.
std::string header_bytes(uint8_t count, uint32_t checksum) {
    std::string h = "\x11\x22\x33\x44\x55\x66\x12\x34";
    h += std::string{static_cast<char>(count), 0, 0, 0};
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((checksum >> (8 * i)) & 0xFF));
    // The length is passed because the literal contains zero bytes, which would end the string
    // early.
    h += std::string("\x05\x00\x00\x00", 4);
    for (int b = 1; b <= 0x1E; ++b) h.push_back(static_cast<char>(b));
    return h;
}

TEST(DownloadFile, SumsHllcodesAndWordsAndRewritesTheHeader) {
    DownloadFile file;
    Listing listing;
    file.restart();
    EXPECT_EQ(file.bytes(), header_bytes(0, 0));

    Instruction plc_entry;
    plc_entry.start(35);
    plc_entry.append(-1);
    Instruction command;
    command.start(5);
    command.append(96);
    command.append(3);
    Instruction endif;
    endif.start(18);
    for (const Instruction* i : {&plc_entry, &command, &endif}) emit_instruction(*i, listing, file);
    file.rewrite_header(3);

    // The word -1 counts as 65535. The number of words is written to the file but is not part of
    // the sum.
    EXPECT_EQ(file.checksum(), 35u + 65535 + 5 + 96 + 3 + 18);
    // An instruction counts two more than its words, so these with one, two and no words give 3, 4
    // and 2.
    EXPECT_EQ(file.program_size(), 3 + 4 + 2);
    EXPECT_EQ(file.header_checksum(), file.checksum());
    EXPECT_EQ(file.bytes(), header_bytes(3, file.checksum()) +
                                std::string("\x23\x01\xFF\xFF\x05\x02\x60\x00\x03\x00\x12\x00", 12));
    EXPECT_EQ(listing.text(),
              "    $0000\n     0023\n     0001\n     FFFF\n"
              "    $0001\n     0005\n     0002\n     0060\n     0003\n"
              "    $0002\n     0012\n     0000\n");
}

TEST(DownloadFile, WritesOnlyTheLowSixteenBitsOfAWord) {
    DownloadFile file;
    Listing listing;
    file.restart();
    Instruction instruction;
    instruction.start(5);
    instruction.append(0x12345);
    emit_instruction(instruction, listing, file);
    // The first 50 bytes are the header.
    EXPECT_EQ(file.bytes().substr(50), std::string("\x05\x01\x45\x23", 4));
    EXPECT_EQ(file.checksum(), 5u + 0x2345);
}

// Written to its file in pieces, the download file ends up byte for byte as the
// one held in memory, its header rewritten at the start of the file.
TEST(DownloadFile, WrittenAsItGrowsHoldsTheSameBytes) {
    testing::TempDir dir;
    const platform::Directory directory(dir.path());
    std::error_code error;
    std::optional<platform::OutputFile> file = directory.create("prog.LOD", error);
    ASSERT_TRUE(file);
    DownloadFile streamed, held;
    // Only this one gets an output file; the other keeps everything in memory as the reference.
    streamed.write_to(&*file);
    Instruction instruction;
    for (DownloadFile* download : {&streamed, &held}) {
        download->restart();
        for (int i = 0; i < 3000; ++i) {  // about 600 KB: more than two pieces
            instruction.start(i % 200);
            for (int w = 0; w < 99; ++w) instruction.append(i * 7 + w);
            download->append(instruction);
        }
        download->rewrite_header(3000);
    }
    // The last piece has to be flushed and the file closed before the file is read back and
    // compared.
    streamed.flush();
    EXPECT_FALSE(file->close());
    EXPECT_EQ(held.bytes().size(), 50u + 3000u * 200u);
    EXPECT_EQ(dir.read("prog.LOD"), held.bytes());
    EXPECT_EQ(streamed.header_checksum(), held.checksum());
}

TEST(Instruction, RefusesAHundredthWord) {
    Instruction instruction;
    instruction.start(5);
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(instruction.append(i));
    // The refused word leaves the count at 99, so the instruction stays valid.
    EXPECT_FALSE(instruction.append(99));
    EXPECT_EQ(instruction.word_count, 99);
    EXPECT_FALSE(instruction.has_room_for(1));
}

}  // namespace
}  // namespace vorn
