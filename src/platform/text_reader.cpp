#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>

namespace vorn::platform {

TextReader::TextReader(const StoredText& stored) : size_(stored.size()) {
    if (const std::optional<std::string_view> text = stored.in_memory())
        text_ = *text;
    else
        stored_ = &stored;
}

const char* TextReader::at(std::size_t offset) const {
    if (!stored_) return text_.data() + offset;
    const Block& block = blocks_.back();
    return block.bytes.get() + (offset - block.start);
}

std::size_t TextReader::contiguous_end() const { return stored_ ? blocks_.back().end() : size_; }

std::string_view TextReader::piece(std::size_t offset, std::size_t most) {
    if (offset >= size_) return {};
    const std::size_t wanted = std::min(most, size_ - offset);
    if (stored_ && (blocks_.empty() || offset < blocks_.back().start || offset + wanted > blocks_.back().end()))
        load(offset);
    const char* begin = at(offset);
    const void* newline = std::memchr(begin, '\n', wanted);
    return {begin, newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) + 1 : wanted};
}

void TextReader::load(std::size_t offset) {
    if (!blocks_.empty() && offset < blocks_.back().start) let_go(blocks_.size());  // read again from before
    Block next{nullptr, offset, 0};
    if (blocks_.empty()) {
        next.bytes = new_room();
    } else {
        Block& last = blocks_.back();
        // The bytes of the last block from `offset` on open the next one.
        next.filled = offset < last.end() ? last.end() - offset : 0;
        const char* carried = last.bytes.get() + (offset - last.start);
        if (held_from_ >= offset) {
            // Nothing before `offset` is held: the last block's room serves again.
            next.bytes = std::move(last.bytes);
            if (next.filled > 0) std::memmove(next.bytes.get(), carried, next.filled);
            let_go(blocks_.size());
        } else {
            // The held pieces stay where they are; only the blocks wholly before them go.
            next.bytes = new_room();
            if (next.filled > 0) std::memcpy(next.bytes.get(), carried, next.filled);
            std::size_t first_held = 0;
            while (first_held + 1 < blocks_.size() && blocks_[first_held + 1].start <= held_from_) ++first_held;
            let_go(first_held);
        }
    }
    const std::size_t room = std::min(block_size, size_ - next.start) - next.filled;
    std::size_t got = 0;
    if (const std::error_code error = stored_->read(next.start + next.filled, next.bytes.get() + next.filled, room, got))
        throw UnreadableText(error, stored_->name());
    next.filled += got;
    blocks_.push_back(std::move(next));
}

std::unique_ptr<char[]> TextReader::new_room() {
    return spare_ ? std::move(spare_) : std::unique_ptr<char[]>(new char[block_size]);
}

void TextReader::let_go(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!spare_) spare_ = std::move(blocks_[i].bytes);
    blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(count));
}

std::size_t TextReader::first_zero(std::size_t from, std::size_t to) {
    // What was looked at says nothing of `from` when it lies before it or past
    // it, or past the zero found there.
    if (from < zero_from_ || from > zero_to_ || (zero_at_ < zero_to_ && zero_at_ < from))
        zero_from_ = zero_to_ = zero_at_ = from;
    if (zero_at_ == zero_to_ && zero_to_ < to) {
        const std::size_t end = contiguous_end();
        const char* begin = at(zero_to_);
        const void* zero = std::memchr(begin, '\0', end - zero_to_);
        zero_at_ = zero ? zero_to_ + static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : end;
        zero_to_ = zero ? zero_at_ + 1 : end;
    }
    return std::min(zero_at_, to);
}

void TextReader::restart() {
    let_go(blocks_.size());
    held_from_ = 0;
    zero_from_ = zero_to_ = zero_at_ = 0;
}

}  // namespace vorn::platform
