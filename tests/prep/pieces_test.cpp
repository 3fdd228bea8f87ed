/*
 * Checks the text helpers of the preparation passes: cutting text into pieces, taking tokens,
 * lower-casing, searching without regard to case and counting leading blanks. The inputs sit on
 * the edges, such as a line of exactly 255 characters, a run of blanks around eight bytes, or a
 * NUL byte inside the text.
 */
#include "prep/pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::prep {
namespace {

// Copies each piece out of the reader's view, so the result can be compared as a whole after the
// reader is gone.
std::vector<std::string> pieces_of(std::string_view text) {
    std::vector<std::string> pieces;
    PieceReader reader(text);
    std::string_view piece;
    while (reader.next(piece)) pieces.emplace_back(piece);
    return pieces;
}

// The line end counts towards the 255: 254 letters and "\n" stay one piece. 600 characters without
// a line end give 255 + 255 + 90, three pieces.
TEST(Pieces, EndAfterLineEndOrAfter255Characters) {
    const std::string long_line = std::string(255, 'a') + "b\n";
    const std::string line_of_255 = std::string(254, 'c') + "\n";
    EXPECT_EQ(pieces_of("x\n\ny"), (std::vector<std::string>{"x\n", "\n", "y"}));
    EXPECT_EQ(pieces_of(long_line), (std::vector<std::string>{std::string(255, 'a'), "b\n"}));
    EXPECT_EQ(pieces_of(line_of_255 + "d\n"), (std::vector<std::string>{line_of_255, "d\n"}));
    EXPECT_EQ(pieces_of(std::string(600, 'e')).size(), 3u);
    EXPECT_TRUE(pieces_of("").empty());
}

// Every byte value, at every place of a word and in texts of every length
// up to two words and more: only "A" to "Z" change.
TEST(AppendLower, LowersTheCapitalsOnly) {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    for (std::size_t shift = 0; shift < 17; ++shift) {
        const std::string text = bytes.substr(shift) + bytes.substr(0, shift);
        for (std::size_t length = 0; length <= 19; ++length) {
            // Starts with capitals to show that appending leaves the earlier content as it is.
            std::string out = "AB";
            append_lower(out, std::string_view(text).substr(0, length));
            std::string expected = "AB";
            for (char c : text.substr(0, length)) expected += to_lower(c);
            ASSERT_EQ(out, expected) << shift << " " << length;
        }
        // The whole rotation puts all 256 byte values, capitals included, through one call, at a
        // different offset for each shift.
        std::string out;
        append_lower(out, text);
        for (std::size_t i = 0; i < text.size(); ++i) ASSERT_EQ(out[i], to_lower(text[i])) << i;
    }
}

TEST(Pieces, NulBytesAreOrdinaryCharacters) {
    // The explicit length is needed: without it the string would end at the first NUL.
    const std::string text("a\0b\n\0", 5);
    EXPECT_EQ(pieces_of(text), (std::vector<std::string>{std::string("a\0b\n", 4), std::string("\0", 1)}));
}

// Delimiters in front of a token are skipped, but only one behind it is consumed. After "5" at
// index 12 the blank at 13 is taken and the position is 14, still before the "\n". The next call
// skips that, finds no token and ends at 15.
TEST(Pieces, TakeTokenConsumesOneDelimiter) {
    constexpr CharacterSet blanks(" \t\n");
    constexpr CharacterSet name_end(" -");
    std::string_view text = "  #define n-5 \n";
    std::size_t position = 0;
    EXPECT_EQ(take_token(text, position, blanks), "#define");
    EXPECT_EQ(take_token(text, position, name_end), "n");
    EXPECT_EQ(take_token(text, position, blanks), "5");
    EXPECT_EQ(position, 14u);
    EXPECT_EQ(take_token(text, position, blanks), std::nullopt);
    EXPECT_EQ(position, text.size());
}

TEST(Pieces, FindIgnoringCase) {
    EXPECT_EQ(find_ignoring_case("x #InClUdE", "#include"), 2u);
    EXPECT_EQ(find_ignoring_case("#includ", "#include"), std::string_view::npos);
}

// Counted eight bytes at a time: runs shorter than, as long as and longer than a word, ending anywhere.
TEST(Pieces, LeadingSpacesEndAtTheFirstOtherByte) {
    const struct {
        std::string_view text;
        std::size_t spaces;
    } cases[] = {{"", 0},          {"x", 0},          {"\tx", 0},          {"    var1 = 2\n", 4},
                 {"       x", 7},  {"        x", 8},   {"         \tx", 9}, {"                ", 16},
                 {"           ", 11}, {std::string_view("        \0 ", 10), 8}};
    for (const auto& c : cases) EXPECT_EQ(leading_spaces(c.text), c.spaces) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vorn::prep
