/*
 * Checks the text of the listing and the names of the files a run uses. The listing tests write
 * lines, instructions or source echoes into a Listing and compare its whole text, so page headers,
 * column widths and line ends all count. Setting the page header and then calling restart puts the
 * first header in place; the echo tests skip both and get bare lines. The listing index is a
 * public field that the tests set before an echo and that emitting an instruction moves on. The
 * name tests need no listing and call derive_file_names alone.
 */
#include <gtest/gtest.h>

#include <utility>

#include "output/emission.h"
#include "output/file_names.h"
#include "output/format.h"
#include "output/listing.h"

namespace vorn {
namespace {

TEST(Listing, TheFiftyFirstLineOfPassTwoOpensPageTwo) {
    Listing listing;
    // The date text brings its own line end, which is the first of the three that close each
    // header.
    listing.set_page_header("prog.HLL", "Thu Jan  1 00:00:00 1970\n");
    listing.restart();
    for (int i = 1; i <= 51; ++i) listing.write_line("x\n");
    const std::string header1 = "\f Page 1 \t prog.HLL \t Thu Jan  1 00:00:00 1970\n\n\n";
    const std::string header2 = "\f Page 2 \t prog.HLL \t Thu Jan  1 00:00:00 1970\n\n\n";
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "x\n";
    EXPECT_EQ(listing.text(), header1 + fifty + header2 + "x\n");
}

// An instruction's lines are written in one piece, but a page break still falls
// after the fiftieth line, whichever line of the instruction that is.
TEST(Listing, AnInstructionCrossingThePageEndContinuesOnTheNextPage) {
    Listing listing;
    listing.set_page_header("p.HLL", "d\n");
    listing.restart();
    // Leaves room for two lines on page 1. The instruction takes five: its index, its code, its
    // word count and its two words, so the break falls between code and count.
    for (int i = 1; i <= 48; ++i) listing.write_line("x\n");
    listing.listing_index = 0x1FFFF;  // an index past 16 bits shows all its digits
    Instruction instruction;
    instruction.start(5);
    instruction.append(-1);
    instruction.append(0x12345);  // only the low 16 bits
    DownloadFile download;
    emit_instruction(instruction, listing, download);
    std::string forty_eight;
    for (int i = 0; i < 48; ++i) forty_eight += "x\n";
    EXPECT_EQ(listing.text(), "\f Page 1 \t p.HLL \t d\n\n\n" + forty_eight + "    $1FFFF\n     0005\n" +
                                  "\f Page 2 \t p.HLL \t d\n\n\n" + "     0002\n     FFFF\n     2345\n");
    // The index goes up by one for this instruction although it holds two words.
    EXPECT_EQ(listing.listing_index, 0x20000);
}

TEST(Listing, EchoesSourceLinesWithLineNumberAndListingIndex) {
    Listing listing;
    listing.listing_index = 12;
    listing.echo_source_line(3, "delay(5)\n");
    EXPECT_EQ(listing.text(), "   3   12: delay(5)\n");
}

// "%4d %4d: ": right-aligned in four columns, and wider where the number needs it.
TEST(Listing, EchoNumbersFillFourColumnsOrMore) {
    struct Case {
        int32_t line_number, listing_index;
        const char* prefix;
    };
    // The values sit on both sides of each change of width. Nothing is cut: a number wider than
    // four columns pushes the rest of the line to the right, and a minus sign takes up a column.
    for (const Case& c : {Case{0, 0, "   0    0: "}, Case{9, 10, "   9   10: "}, Case{99, 100, "  99  100: "},
                          Case{999, 1000, " 999 1000: "}, Case{9999, 10000, "9999 10000: "},
                          Case{123456, -5, "123456   -5: "}, Case{1000000, 99999999, "1000000 99999999: "},
                          Case{2147483647, 1000000000, "2147483647 1000000000: "}}) {
        Listing listing;
        listing.listing_index = c.listing_index;
        listing.echo_source_line(c.line_number, "x\n");
        EXPECT_EQ(listing.text(), std::string(c.prefix) + "x\n") << c.line_number;
    }
}

// The echo counts its numbers on from the last ones written: steps, carries
// into a new digit, jumps back and negative numbers all show as written afresh.
TEST(Listing, EchoNumbersCountedOnShowAsWrittenAfresh) {
    // The order matters, since each echo starts from the digits the one before left behind. For
    // example, 99 to 100 carries into a new digit, 10002 to 5 has to shrink the field again, and
    // -1 to 0 loses the sign.
    const std::pair<int32_t, int32_t> echoes[] = {
        {1, 0},     {2, 0},       {3, 4},         {9, 8},          {10, 9},         {11, 13},
        {99, 14},   {100, 15},    {101, 99},      {999, 100},      {1000, 101},     {1001, 1000},
        {9999, 999}, {10000, 1003}, {10001, 9996}, {10002, 10000}, {5, 2},          {6, -1},
        {7, 0},     {99999, 1},   {100000, 2},    {100001, 3},     {2147483646, 4}, {2147483647, 5}};
    // One listing serves all the echoes; a fresh one for each, as in the test above, would have no
    // earlier numbers to count on from.
    Listing listing;
    std::string expected;
    for (const auto& [line_number, listing_index] : echoes) {
        listing.listing_index = listing_index;
        listing.echo_source_line(line_number, "x\n");
        expected += format("%4d %4d: x\n", line_number, listing_index);
    }
    EXPECT_EQ(listing.text(), expected);
}

struct NameCase {
    const char* word;
    const char* source;
    const char* base;
};

// A word without a dot gets ".HLL" as its source, and a word with one is kept as it is. The other
// names replace everything from the first dot of the whole word, folders included, so "dir.x/prog"
// gives "dir.LOD".
TEST(FileNames, DeriveFromTheWordUpToItsFirstDot) {
    const NameCase cases[] = {
        {"prog", "prog.HLL", "prog"},
        {"prog.src", "prog.src", "prog"},
        {"a.b.c", "a.b.c", "a"},
        {"dir.x/prog", "dir.x/prog", "dir"},
    };
    for (const NameCase& c : cases) {
        auto names = derive_file_names(c.word);
        ASSERT_TRUE(names) << c.word;
        EXPECT_EQ(names->source, c.source);
        EXPECT_EQ(names->download, std::string(c.base) + ".LOD");
        EXPECT_EQ(names->listing, std::string(c.base) + ".LST");
        EXPECT_EQ(names->temporary, std::string(c.base) + ".TMP");
        EXPECT_EQ(names->scratch, std::string(c.base) + ".TM1");
        EXPECT_EQ(names->reserved, std::string(c.base) + ".TRB");
    }
}

// The four characters of an extension count too: 251 + 4 is just 255. With ".h" the source name is
// shorter, at 253, but the derived names still reach 255.
TEST(FileNames, RefuseNamesBeyond255Characters) {
    EXPECT_TRUE(derive_file_names(std::string(251, 'p')));
    EXPECT_FALSE(derive_file_names(std::string(252, 'p')));   // 256 with ".HLL"
    EXPECT_TRUE(derive_file_names(std::string(251, 'p') + ".h"));
    EXPECT_FALSE(derive_file_names(std::string(256, 'p') + ".h"));
}

}  // namespace
}  // namespace vorn
