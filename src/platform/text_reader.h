// Reads a stored text front to back, a piece of a line at a time: in memory the
// pieces stand in the text itself; from a file they stand in blocks of a fixed
// size read one after another, so that the text is never all in memory; from
// a text still being made on another thread (TextHandOver) they stand in
// blocks filled as its bytes come. A reader hands out views that stay valid
// as long as they are held.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/text_hand_over.h"

namespace vorn::platform {

// A stored text that cannot be read back (its file cut or unreadable under the run).
class UnreadableText : public std::system_error {
public:
    using std::system_error::system_error;
};

class TextReader {
public:
    static constexpr std::size_t block_size = std::size_t{1} << 16;

    TextReader() = default;
    explicit TextReader(std::string_view text)
        : size_(text.size()), view_(text.data()), view_end_(text.size()) {}
    explicit TextReader(const StoredText& stored);
    // Read once, front to back, while it is made: its size is unknown until
    // its end has been read; a piece waits for bytes not there yet.
    explicit TextReader(TextHandOver& hand_over) : hand_over_(&hand_over), size_(size_unknown) {}

    std::size_t size() const { return size_; }

    // The bytes from `offset` on through the next newline, at most `most` of
    // them (fewer at the end of the text, none past it); `most` is at most a
    // block. The pieces come fastest front to back: an offset before the block
    // in view reads from there again, and lets every held piece go (not in a
    // handed-over text, which is read once). Throws UnreadableText when the
    // file fails, AbandonedText when the text handed over is given up.
    // Every line of both passes comes through here: inline, it costs little
    // beside the search for its newline.
    std::string_view piece(std::size_t offset, std::size_t most) {
        if (offset >= size_) return {};
        std::size_t wanted = std::min(most, size_ - offset);
        if (offset < view_start_ || offset + wanted > view_end_) {
            load(offset, wanted);
            if (offset >= size_) return {};  // the handed-over text ended before
            wanted = std::min(most, size_ - offset);
        }
        const char* begin = view_ + (offset - view_start_);
        const void* newline = std::memchr(begin, '\n', wanted);
        return {begin, newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) + 1 : wanted};
    }

    // The `size` bytes from `offset` on, a piece found before (by a reader of
    // the same text); none past the text's end. As piece(), without the search.
    std::string_view piece_of_size(std::size_t offset, std::size_t size) {
        if (offset + size > size_) return {};
        if (offset < view_start_ || offset + size > view_end_) {
            load(offset, size);
            if (offset + size > size_) return {};  // the handed-over text ended before
        }
        return {view_ + (offset - view_start_), size};
    }

    // The views of the pieces from `offset` on stay valid; those before it may
    // go. Until it is called again, every piece asked for stays valid.
    void hold_from(std::size_t offset) { held_from_ = offset; }

    // Whether the text holds a byte at `offset`, the end of the last piece:
    // the handed-over text is waited for. The pieces held stay valid; the
    // zero search must be done with the last piece.
    bool goes_on_at(std::size_t offset) {
        if (offset < view_end_) return true;
        if (offset >= size_) return false;
        return !hand_over_ || waits_for_byte_at(offset);
    }

    // Where the first zero byte in [from, to) stands, `to` when there is none;
    // [from, to) lies within the last piece. Each byte is looked at once while
    // the pieces move on.
    std::size_t first_zero(std::size_t from, std::size_t to) {
        // Mostly none was found so far, and the search has passed `to` already.
        if (zero_at_ == zero_to_ && from >= zero_from_ && to <= zero_to_) return to;
        return find_zero(from, to);
    }

    // Starts again from the text's first byte.
    void restart();

private:
    static constexpr std::size_t size_unknown = static_cast<std::size_t>(-1);

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t start = 0;   // the text's offset of bytes[0]
        std::size_t filled = 0;  // the bytes read into it
        std::size_t end() const { return start + filled; }
    };
    // Reads a block from `offset` on, at least `wanted` bytes unless the text
    // ends first, which becomes the last and the one in view.
    void load(std::size_t offset, std::size_t wanted);
    // Fills the last block of a handed-over text further, when it has room
    // for the `wanted` bytes from `offset` on: false when it has not.
    bool top_up(std::size_t offset, std::size_t wanted);
    // Takes the bytes of the handed-over text from `at` on, which follow those
    // taken before, into `into`: at least `least` unless it ends first, at
    // most `room`; how many. Learns its size at its end.
    std::size_t take(std::size_t at, char* into, std::size_t least, std::size_t room);
    bool waits_for_byte_at(std::size_t offset);
    std::size_t find_zero(std::size_t from, std::size_t to);
    std::unique_ptr<char[]> new_room();
    // Lets the first `count` blocks go, keeping the room of one for the next.
    void let_go(std::size_t count);

    const StoredText* stored_ = nullptr;  // where a text not in memory is read from
    TextHandOver* hand_over_ = nullptr;   // where a text being made is taken from
    std::size_t taken_ = 0;               // of a handed-over text: the bytes taken
    std::size_t size_ = 0;  // size_unknown while a handed-over text goes on
    // The bytes in view, the text's [view_start_, view_end_): all of a text in memory, else the last block's.
    const char* view_ = nullptr;
    std::size_t view_start_ = 0, view_end_ = 0;
    std::vector<Block> blocks_;             // in the text's order; the last is being read
    std::unique_ptr<char[]> spare_;         // the room of a block let go, for the next one
    std::size_t held_from_ = 0;
    // The zero search: [zero_from_, zero_to_) looked at, the first zero there at zero_at_ (zero_to_: none).
    std::size_t zero_from_ = 0, zero_to_ = 0, zero_at_ = 0;
};

}  // namespace vorn::platform
