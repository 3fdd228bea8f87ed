// The bytes of an output file as they grow: held in memory, and, once the output
// has a file, written to it in large pieces whenever a piece is complete. A write
// that fails ends the run (EarlyEnd::write_failure); the output writes nothing
// more after it, so the file keeps what reached it, no piece twice.
#pragma once

#include <cstddef>
#include <string>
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
        if (file_) {
            failed_ = false;
            held_.reserve(piece_size + piece_size / 4);
        }
    }

    // The held bytes, to append to; a complete piece is written out first.
    std::string& extend() {
        if (file_ && held_.size() >= piece_size) flush();
        return held_;
    }

    // Writes the held bytes to the file, if there is one.
    void flush() {
        if (!file_ || failed_ || held_.empty()) return;
        check(file_->append(held_));
        written_ += held_.size();
        held_.clear();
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
        if (held_.size() < at + bytes.size()) held_.resize(at + bytes.size());
        held_.replace(at, bytes.size(), bytes);
    }

    // Starts the output again, empty.
    void clear() {
        held_.clear();
        written_ = 0;
    }

    // The bytes not yet written to the file: all of them when there is no file.
    const std::string& held() const { return held_; }

private:
    void check(std::error_code error) {
        if (!error) return;
        failed_ = true;
        throw EarlyEnd::write_failure(file_->name(), error);
    }

    std::string held_;
    platform::OutputFile* file_ = nullptr;
    size_t written_ = 0;  // bytes already in the file
    bool failed_ = false;  // a write to the file failed
};

}  // namespace vorn
