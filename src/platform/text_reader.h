// Reads a stored text front to back, a piece of a line at a time: in memory the
// pieces stand in the text itself; from a file they stand in blocks of a fixed
// size read one after another, so that the text is never all in memory. A
// reader hands out views that stay valid as long as they are held.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"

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

    std::size_t size() const { return size_; }

    // The bytes from `offset` on through the next newline, at most `most` of
    // them (fewer at the end of the text, none past it); `most` is at most a
    // block. The pieces come fastest front to back: an offset before the block
    // in view reads from there again, and lets every held piece go. Throws
    // UnreadableText when the file fails.
    // Every line of both passes comes through here: inline, it costs little
    // beside the search for its newline.
    std::string_view piece(std::size_t offset, std::size_t most) {
        if (offset >= size_) return {};
        const std::size_t wanted = std::min(most, size_ - offset);
        if (offset < view_start_ || offset + wanted > view_end_) load(offset);
        const char* begin = view_ + (offset - view_start_);
        const void* newline = std::memchr(begin, '\n', wanted);
        return {begin, newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) + 1 : wanted};
    }

    // The views of the pieces from `offset` on stay valid; those before it may
    // go. Until it is called again, every piece asked for stays valid.
    void hold_from(std::size_t offset) { held_from_ = offset; }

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
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t start = 0;   // the text's offset of bytes[0]
        std::size_t filled = 0;  // the bytes read into it
        std::size_t end() const { return start + filled; }
    };
    // Reads a block from `offset` on, which becomes the last and the one in view.
    void load(std::size_t offset);
    std::size_t find_zero(std::size_t from, std::size_t to);
    std::unique_ptr<char[]> new_room();
    // Lets the first `count` blocks go, keeping the room of one for the next.
    void let_go(std::size_t count);

    const StoredText* stored_ = nullptr;  // where a text not in memory is read from
    std::size_t size_ = 0;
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
