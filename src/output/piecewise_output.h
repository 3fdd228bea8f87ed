// The bytes of an output file as they grow: held in memory, and, once the output
// has a file, written to it in large pieces whenever a piece is complete. A write
// that fails ends the run (EarlyEnd::write_failure); the output writes nothing
// more after it, so the file keeps what reached it, no piece twice.
// Writers put their bytes straight into the held ones: room() gives the place,
// commit() takes what was written there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "output/early_end.h"
#include "platform/files.h"

namespace vorn {

class PiecewiseOutput {
public:
    static constexpr size_t piece_size = size_t{1} << 18;

    // From now on the bytes go to this file whenever a piece of them is complete
    // (null: all of them stay in memory). The file must outlive the use of it.
    void write_to(platform::OutputFile* file) {
        file_ = file;
        flush_at_ = file_ ? piece_size : no_flush;
        if (file_) {
            failed_ = false;
            if (capacity_ < piece_size + piece_size / 4) grow(piece_size + piece_size / 4);
        }
    }

    // Room for `count` bytes after the held ones, to write there and hand the end
    // of what was written to commit(); a complete piece is written out first.
    char* room(size_t count) {
        if (size_ >= flush_at_ || capacity_ - size_ < count) [[unlikely]] make_room(count);
        return bytes_.get() + size_;
    }

    // The bytes written from room() on up to `end` join the held ones.
    void commit(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }

    void append(std::string_view bytes) {
        char* out = room(bytes.size());
        std::copy(bytes.begin(), bytes.end(), out);
        commit(out + bytes.size());
    }

    // Writes the held bytes to the file, if there is one.
    void flush() {
        if (!file_ || failed_ || size_ == 0) return;
        check(file_->append(held()));
        written_ += size_;
        size_ = 0;
    }

    // Replaces bytes already output from `offset` on: in memory while they are
    // held there, in the file once written (a replacement never straddles the two,
    // since a piece is far longer than anything replaced).
    void replace(size_t offset, std::string_view bytes) {
        if (offset < written_) {
            if (file_ && !failed_) check(file_->overwrite(offset, bytes));
            return;
        }
        const size_t at = offset - written_;
        if (capacity_ < at + bytes.size()) grow(at + bytes.size());
        if (size_ < at) std::fill(bytes_.get() + size_, bytes_.get() + at, '\0');
        std::copy(bytes.begin(), bytes.end(), bytes_.get() + at);
        size_ = std::max(size_, at + bytes.size());
    }

    // Starts the output again, empty.
    void clear() {
        size_ = 0;
        written_ = 0;
    }

    // The bytes not yet written to the file: all of them when there is no file.
    std::string_view held() const { return {bytes_.get(), size_}; }

private:
    void check(std::error_code error) {
        if (!error) return;
        failed_ = true;
        throw EarlyEnd::write_failure(file_->name(), error);
    }

    // Out of line: the writers that room() is inlined into keep none of a write's set-up.
    [[gnu::noinline]] void make_room(size_t count) {
        if (size_ >= flush_at_) flush();
        if (capacity_ - size_ < count) grow(size_ + count);
    }

    // At least `needed` bytes of room in all, twice as many as before when that is more.
    void grow(size_t needed) {
        const size_t capacity = std::max(needed, 2 * capacity_);
        std::unique_ptr<char[]> bytes(new char[capacity]);  // left uninitialised: written before read
        std::copy(bytes_.get(), bytes_.get() + size_, bytes.get());
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;      // bytes held
    size_t capacity_ = 0;  // bytes room has been made for
    platform::OutputFile* file_ = nullptr;
    // The size from which room() writes the held bytes out first: a piece's with a file.
    static constexpr size_t no_flush = SIZE_MAX;
    size_t flush_at_ = no_flush;
    size_t written_ = 0;  // bytes already in the file
    bool failed_ = false;  // a write to the file failed
};

}  // namespace vorn
