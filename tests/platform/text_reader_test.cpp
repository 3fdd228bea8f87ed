#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/text_hand_over.h"
#include "platform/text_reader.h"
#include "support/temp_dir.h"

namespace vorn::platform {
namespace {

using namespace std::string_literals;

constexpr std::size_t piece_length = 255;

// The pieces a reader gives front to back, each still as it was when the last came.
std::vector<std::string> pieces_of(TextReader& reader) {
    std::vector<std::string_view> views;
    std::vector<std::string> copies;
    for (std::size_t at = 0;;) {
        const std::string_view piece = reader.piece(at, piece_length);
        if (piece.empty()) break;
        views.push_back(piece);
        copies.emplace_back(piece);
        at += piece.size();
    }
    for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i], copies[i]) << "piece " << i << " moved";
    return copies;
}

StoredText stored(const Directory& directory, const std::string& text) {
    std::error_code error;
    std::optional<StoredText> stored = directory.create_stored("prog.TMP", error);
    EXPECT_TRUE(stored) << error.message();
    stored->write(text);
    return std::move(*stored);
}

std::string long_text() {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::string(i % 400, 'a' + i % 26) + (i % 7 ? "\n" : "\0\n"s);
    return text;
}

// From its file, block by block, a text reads as from memory: pieces through
// their newline or of 255 bytes, and the file holds the text.
TEST(TextReader, ATextReadFromItsFileGivesThePiecesOfTheTextInMemory) {
    const std::string texts[] = {"", "one\ntwo", std::string(1000, 'x'), long_text()};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        testing::TempDir dir;
        const Directory directory(dir.path());
        const StoredText in_file = stored(directory, text);
        EXPECT_FALSE(in_file.in_memory());
        EXPECT_EQ(dir.read("prog.TMP"), text);
        TextReader from_file(in_file);
        TextReader from_memory(text);
        from_file.hold_from(0);  // every piece stays where it is
        EXPECT_EQ(pieces_of(from_file), pieces_of(from_memory));
    }
}

TEST(TextReader, FindsEachZeroByteInTheFileAsInMemory) {
    const std::string text = long_text();
    testing::TempDir dir;
    const StoredText in_file = stored(Directory(dir.path()), text);
    TextReader reader(in_file);
    for (std::size_t at = 0;;) {
        reader.hold_from(at);
        const std::string_view piece = reader.piece(at, piece_length);
        if (piece.empty()) break;
        const std::size_t zero = piece.find('\0');
        EXPECT_EQ(reader.first_zero(at, at + piece.size()), zero == std::string_view::npos ? at + piece.size() : at + zero);
        at += piece.size();
    }
}

// A text appended in parts reads back as the whole written at once, from its
// file; forgotten, it leaves the file empty for a text written anew.
TEST(TextReader, ATextAppendedInPartsReadsAsTheWholeText) {
    const std::string text = long_text();
    testing::TempDir dir;
    std::error_code error;
    std::optional<StoredText> stored = Directory(dir.path()).create_stored("prog.TMP", error);
    ASSERT_TRUE(stored) << error.message();
    for (std::size_t at = 0; at < text.size(); at += 1000) stored->append(text.substr(at, 1000));
    EXPECT_EQ(stored->size(), text.size());
    EXPECT_FALSE(stored->in_memory());
    EXPECT_EQ(dir.read("prog.TMP"), text);
    TextReader from_stored(*stored);
    TextReader from_memory(text);
    EXPECT_EQ(pieces_of(from_stored), pieces_of(from_memory));

    EXPECT_FALSE(stored->discard());
    EXPECT_EQ(dir.read("prog.TMP"), "");
    stored->write("x = 1\n");
    EXPECT_EQ(dir.read("prog.TMP"), "x = 1\n");
}

// Where writes go nowhere the text stays in memory, and no file is made.
TEST(TextReader, ATextOfADirectoryWithoutWritesStaysInMemory) {
    testing::TempDir dir;
    const StoredText in_memory = stored(Directory::read_only(dir.path(), {}), "x = 1\n");
    EXPECT_EQ(in_memory.in_memory(), "x = 1\n");
    EXPECT_FALSE(dir.exists("prog.TMP"));
}

// A file cut under the run gives back less than was written: the reader says so.
TEST(TextReader, AFileCutUnderTheReaderIsAFailure) {
    testing::TempDir dir;
    const StoredText in_file = stored(Directory(dir.path()), long_text());
    std::filesystem::resize_file(dir.path() / "prog.TMP", 1000);
    TextReader reader(in_file);
    EXPECT_THROW(reader.piece(0, piece_length), UnreadableText);
}

// What the scanner learns of a text read front to back: each piece, where
// its first zero byte stands and whether the text goes on after it.
struct PieceSeen {
    std::string piece;
    std::size_t zero = 0;
    bool goes_on = false;
    bool operator==(const PieceSeen&) const = default;
};

std::vector<PieceSeen> read_as_the_scanner(TextReader& reader) {
    std::vector<PieceSeen> seen;
    for (std::size_t at = 0;;) {
        reader.hold_from(at);
        const std::string_view piece = reader.piece(at, piece_length);
        if (piece.empty()) break;
        const std::size_t zero = reader.first_zero(at, at + piece.size());
        seen.push_back({std::string(piece), zero, reader.goes_on_at(at + piece.size())});
        at += piece.size();
    }
    return seen;
}

// Handed over from another thread in stretches of any size, under a bound
// that makes the maker wait, a text reads as from memory.
TEST(TextReader, ATextHandedOverWhileItIsMadeReadsAsFromMemory) {
    const std::string texts[] = {"", "one\ntwo", std::string(255, 'x'), std::string(1000, 'x'), long_text()};
    const std::size_t stretches[] = {1, 7, 300, 70000};
    for (const std::string& text : texts)
        for (const std::size_t stretch : stretches) {
            SCOPED_TRACE(::testing::Message() << text.size() << " bytes in stretches of " << stretch);
            TextHandOver hand_over(4096);
            std::thread maker([&] {
                for (std::size_t at = 0; at < text.size(); at += stretch) hand_over.hand_on(text.substr(at, stretch));
                hand_over.end();
            });
            TextReader handed_over(hand_over);
            TextReader from_memory(text);
            EXPECT_EQ(read_as_the_scanner(handed_over), read_as_the_scanner(from_memory));
            EXPECT_EQ(handed_over.size(), text.size());
            hand_over.stop_reading();
            maker.join();
        }
}

// A text given up before its end stops its reader; a reader that stops lets
// the maker go on past its bound without waiting.
TEST(TextReader, AnAbandonedTextStopsItsReaderAndAStoppedReaderHoldsNoMaker) {
    TextHandOver abandoned;
    abandoned.hand_on(long_text());
    abandoned.abandon();
    TextReader reader(abandoned);
    EXPECT_THROW(read_as_the_scanner(reader), AbandonedText);

    TextHandOver unread(16);
    std::thread maker([&] {
        for (int i = 0; i < 100; ++i) unread.hand_on("x = 1\n");
        unread.end();
    });
    unread.stop_reading();
    maker.join();  // hangs when the maker still waits for a reader
    bool at_end = false;
    char byte = 0;
    EXPECT_EQ(unread.take(&byte, 1, 1, at_end), 0u);
    EXPECT_TRUE(at_end);
}

}  // namespace
}  // namespace vorn::platform
