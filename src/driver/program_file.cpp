/*
 * Hands the program text to the passes, either whole from memory or as runs of complete lines from
 * a buffer that carries an unfinished line over to the next call. The constructor opens the file,
 * and read_ahead may then load it whole; both throw their fatal stops directly. From next_lines
 * and whole_text on, failures go through stop(), which deletes the run's temporary files first.
 * Text handed out also passes through count_lines, from whose counters end() works out the last
 * line.
 */
#include "driver/program_file.h"

#include <algorithm>
#include <cstring>

#include "prep/pieces.h"

namespace vorn {
namespace {

// The driver's fatal stops: the log says "ERROR: what!", as the language writes them.
EarlyEnd stop_saying(const std::string& what, std::string reason) {
    return EarlyEnd::fatal_stop({"\n ERROR: " + what + "!\n\n", what}, std::move(reason));
}

}  // namespace

EarlyEnd program_not_found(const std::string& source_name, const std::string& why) {
    return stop_saying(source_name + " file not found",
                       why.empty() ? "" : "vornc: cannot read " + source_name + ": " + why + "\n");
}

EarlyEnd program_too_large(const std::string& source_name) {
    const std::string size = std::to_string(prep::max_prepared_size >> 20) + " MB";
    return stop_saying("Program " + source_name + " larger than " + size,
                       "vornc: cannot read " + source_name + ": the program is larger than " + size + "\n");
}

ProgramFile::ProgramFile(const platform::Directory& directory, const std::filesystem::path& located,
                         const FileNames& names)
    : directory_(directory), located_(located), names_(names) {
    if (!open()) throw program_not_found(names.source, directory.why_unreadable(names.source));
    size_hint_ = static_cast<std::size_t>(reader_->size_hint());
}

void ProgramFile::read_ahead(bool whole) {
    // The size hint only selects the way of reading; whether the program is too large is decided
    // by read_whole from what the reader reports.
    if (!whole && size_hint_ <= prep::max_prepared_size) return;
    whole_ = read_whole();
    reader_.reset();
}

bool ProgramFile::open() {
    std::optional<platform::TextFileReader> reader = directory_.open_text_located(located_, prep::max_prepared_size);
    if (reader) reader_.emplace(std::move(*reader));
    return reader.has_value();
}

std::string ProgramFile::read_whole() {
    // The two spare bytes let a file of exactly the hinted size be read without growing: with a
    // hint of 100, 100 of 102 bytes fill, and the next read finds the end.
    std::string text(std::min(size_hint_, prep::max_prepared_size) + 2, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (text.size() - filled < 2) text.resize(text.size() * 2);
        const std::size_t got = reader_->read_into(text.data() + filled, text.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    if (reader_->error()) throw program_not_found(names_.source, reader_->error().message());
    if (reader_->beyond_limit()) throw program_too_large(names_.source);
    text.resize(filled);
    return text;
}

// The view returned points into buffer_ or whole_; the next call may move or replace the buffer's
// bytes. An empty view means the end.
std::string_view ProgramFile::next_lines() {
    if (whole_) {
        if (std::exchange(whole_handed_, true)) return {};
        count_lines(*whole_, true);
        return *whole_;
    }
    // The start of a line not handed out yet moves to the front.
    if (handed_ > 0) std::memmove(buffer_.get(), buffer_.get() + handed_, filled_ - handed_);
    filled_ -= handed_;
    handed_ = 0;
    while (reader_) {
        if (capacity_ - filled_ < block_size) grow();
        const std::size_t got = reader_->read_into(buffer_.get() + filled_, capacity_ - filled_);
        if (got == 0) break;
        if (reader_->beyond_limit()) stop(program_too_large(names_.source));
        const std::string_view read(buffer_.get() + filled_, got);
        filled_ += got;
        // Searching the new bytes is enough, as the carried ones hold no line end. With "AB"
        // carried and "C\nDE" read, handed_ is 6 - 4 + 1 + 1 = 4: "ABC\n" goes out and "DE" stays.
        const std::size_t last_end = read.rfind('\n');
        if (last_end != std::string_view::npos) {
            handed_ = filled_ - got + last_end + 1;
            count_lines({buffer_.get(), handed_});
            return {buffer_.get(), handed_};
        }
    }
    if (reader_ && reader_->error()) stop(program_not_found(names_.source, reader_->error().message()));
    reader_.reset();
    handed_ = filled_;  // the last line, without its line end
    count_lines({buffer_.get(), filled_});
    return {buffer_.get(), filled_};
}

void ProgramFile::count_lines(std::string_view text, bool from_start) {
    if (!follows_end_) return;
    if (from_start) line_ends_ = ended_line_length_ = open_line_length_ = 0;
    const std::size_t last_end = text.rfind('\n');
    if (last_end == std::string_view::npos) {
        open_line_length_ += text.size();
        return;
    }
    line_ends_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t before_last = text.substr(0, last_end).rfind('\n');
    // Uses open_line_length_ before the next line overwrites it: "ab" followed by "c\n" gives a
    // line of 2 + 1 = 3.
    ended_line_length_ = before_last == std::string_view::npos ? open_line_length_ + last_end : last_end - before_last - 1;
    open_line_length_ = text.size() - last_end - 1;
}

ProgramFile::TextEnd ProgramFile::end() const {
    if (open_line_length_ == 0 && line_ends_ > 0)
        return {static_cast<int32_t>(line_ends_), static_cast<int32_t>(ended_line_length_)};
    return {static_cast<int32_t>(line_ends_ + 1), static_cast<int32_t>(open_line_length_)};
}

// Room for a block after what the buffer holds, which is a line's start only.
void ProgramFile::grow() {
    // Doubling keeps the copying low when one line runs over many blocks.
    const std::size_t capacity = std::max(2 * capacity_, filled_ + block_size);
    std::unique_ptr<char[]> larger(new char[capacity]);  // filled by the reads, never cleared
    if (filled_ > 0) std::memcpy(larger.get(), buffer_.get(), filled_);
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

// The passes run one after another read the file again from its start.
std::string ProgramFile::whole_text() {
    if (whole_) {
        count_lines(*whole_, true);
        return std::move(*whole_);
    }
    if (!open()) stop(program_not_found(names_.source, directory_.why_unreadable(names_.source)));
    try {
        std::string text = read_whole();
        reader_.reset();
        count_lines(text, true);
        return text;
    } catch (const EarlyEnd& end) {
        // read_whole throws without cleaning up, so its stop is passed on through stop().
        stop(end);
    }
}

void ProgramFile::stop(EarlyEnd end) const {
    directory_.remove(names_.temporary);
    directory_.remove(names_.scratch);
    throw end;
}

}  // namespace vorn
