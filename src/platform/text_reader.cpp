/*
 * Keeps a window on a text whose bytes come from memory, from a stored text or from another thread
 * that is still making it. A text in memory is viewed whole; for the others, load moves the window
 * forward block by block, carrying over the bytes already read from the asked offset on. Blocks
 * that held pieces still point into stay in place, and one freed room is kept for the next block.
 */
#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vorn::platform {

TextReader::TextReader(const StoredText& stored) : size_(stored.size()) {
    if (const std::optional<std::string_view> text = stored.in_memory()) {
        view_ = text->data();
        view_end_ = text->size();
    } else {
        stored_ = &stored;
    }
}

void TextReader::load(std::size_t offset, std::size_t wanted) {
    if (hand_over_ && top_up(offset, wanted)) return;
    if (!blocks_.empty() && offset < blocks_.back().start) let_go(blocks_.size());  // read again from before
    Block next{nullptr, offset, 0};
    if (blocks_.empty()) {
        next.bytes = new_room();
    } else {
        Block& last = blocks_.back();
        // The bytes of the last block from `offset` on open the next one.
        next.filled = offset < last.end() ? last.end() - offset : 0;
        const char* carried = next.filled > 0 ? last.bytes.get() + (offset - last.start) : nullptr;
        // The bytes are moved within one room, where source and target may overlap, hence memmove.
        // Moving the pointer out first keeps let_go from taking that room as the spare.
        if (held_from_ >= offset) {
            // Nothing before `offset` is held: the last block's room serves again.
            next.bytes = std::move(last.bytes);
            if (next.filled > 0) std::memmove(next.bytes.get(), carried, next.filled);
            let_go(blocks_.size());
        } else {
            // The held pieces stay where they are; only the blocks wholly before them go.
            next.bytes = new_room();
            if (next.filled > 0) std::memcpy(next.bytes.get(), carried, next.filled);
            // Finds the last block starting at or before held_from_. With starts 0, 100 and 200
            // and held_from_ 150 that is the second, so only the first is let go.
            std::size_t first_held = 0;
            while (first_held + 1 < blocks_.size() && blocks_[first_held + 1].start <= held_from_) ++first_held;
            let_go(first_held);
        }
    }
    const std::size_t room = std::min(block_size, size_ - next.start) - next.filled;
    if (hand_over_) {
        // What was carried over counts towards `wanted`; taking the smaller of the two keeps the
        // unsigned difference from wrapping.
        next.filled += take(next.end(), next.bytes.get() + next.filled, wanted - std::min(wanted, next.filled), room);
    } else {
        std::size_t got = 0;
        if (const std::error_code error =
                stored_->read(next.start + next.filled, next.bytes.get() + next.filled, room, got))
            throw UnreadableText(error, stored_->name());
        next.filled += got;
    }
    view_ = next.bytes.get();
    view_start_ = next.start;
    view_end_ = next.end();
    blocks_.push_back(std::move(next));
}

// Adds bytes behind those in the last block, so pointers into it stay valid. Gives false when the
// stretch starts before that block or would not fit in its room, and load then opens a new one.
bool TextReader::top_up(std::size_t offset, std::size_t wanted) {
    if (blocks_.empty()) return false;
    Block& last = blocks_.back();
    if (offset < last.start || offset + wanted > last.start + block_size) return false;
    last.filled += take(last.end(), last.bytes.get() + last.filled, offset + wanted - last.end(), block_size - last.filled);
    view_end_ = last.end();
    return true;
}

std::size_t TextReader::take(std::size_t at, char* into, std::size_t least, std::size_t room) {
    if (at != taken_) throw std::logic_error("a handed-over text is read once, front to back");
    bool at_end = false;
    const std::size_t got = hand_over_->take(into, least, room, at_end);
    taken_ += got;
    // The size of a handed-over text is known only once its maker has ended it and the last byte
    // is taken.
    if (at_end) size_ = taken_;
    return got;
}

// Loading one byte blocks until the maker hands it on or ends the text; in the latter case take
// sets size_, and the comparison gives false.
bool TextReader::waits_for_byte_at(std::size_t offset) {
    load(offset, 1);
    return offset < size_;
}

std::unique_ptr<char[]> TextReader::new_room() {
    return spare_ ? std::move(spare_) : std::unique_ptr<char[]>(new char[block_size]);
}

void TextReader::let_go(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!spare_) spare_ = std::move(blocks_[i].bytes);
    blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Remembers the stretch last searched, zero_from_ to zero_to_, with zero_at_ equal to zero_to_
// when it held no zero. The search runs to the end of the view, not just to `to`: if a call for 0
// to 10 meets a zero at 40, it returns 10, and a later call for 10 to 50 returns 40 without
// searching again.
std::size_t TextReader::find_zero(std::size_t from, std::size_t to) {
    // What was looked at says nothing of `from` when it lies before it or past
    // it, or past the zero found there.
    if (from < zero_from_ || from > zero_to_ || (zero_at_ < zero_to_ && zero_at_ < from))
        zero_from_ = zero_to_ = zero_at_ = from;
    if (zero_at_ == zero_to_ && zero_to_ < to) {
        const std::size_t end = view_end_;
        const char* begin = view_ + (zero_to_ - view_start_);
        const void* zero = std::memchr(begin, '\0', end - zero_to_);
        zero_at_ = zero ? zero_to_ + static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : end;
        zero_to_ = zero ? zero_at_ + 1 : end;
    }
    return std::min(zero_at_, to);
}

void TextReader::restart() {
    let_go(blocks_.size());
    // A text in memory keeps its view, which already covers all of it; a stored one must be loaded
    // afresh because its blocks are gone.
    if (stored_) {
        view_ = nullptr;
        view_start_ = view_end_ = 0;
    }
    held_from_ = 0;
    zero_from_ = zero_to_ = zero_at_ = 0;
}

}  // namespace vorn::platform
