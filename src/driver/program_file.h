// The program file of a run, read in text mode no further than the prepared
// program may grow: whole before the outputs are created where someone keeps
// every symbol or the file's size passes the limit, otherwise a block at a time
// as the text passes take its lines, so that it is never whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/early_end.h"
#include "output/file_names.h"
#include "platform/files.h"
#include "prep/program_source.h"

namespace vorn {

// The fatal stops of a program file: one that cannot be read ("%s file not
// found"; `why`: the system's reason, if any) and one larger than the limit.
EarlyEnd program_not_found(const std::string& source_name, const std::string& why);
EarlyEnd program_too_large(const std::string& source_name);

class ProgramFile final : public prep::ProgramSource {
public:
    // Opens the located program file; one that cannot be opened is the fatal
    // stop. `names`: the run's files, which a stop met later does not leave.
    ProgramFile(const platform::Directory& directory, const std::filesystem::path& located, const FileNames& names);

    // Reads the whole text now where `whole` asks for it or the file's size
    // passes the limit: a text beyond the limit, or a read that fails, is then
    // the fatal stop at once, before any output is created.
    void read_ahead(bool whole);

    // The text, when it was read whole.
    const std::optional<std::string>& whole() const { return whole_; }

    // Where the text handed out last ends, once all of it is: its last line
    // (from 1; a line end that ends the text starts none) and that line's
    // length. Followed only from follow_end() on.
    struct TextEnd {
        int32_t last_line = 1;
        int32_t column = 0;
    };
    void follow_end() { follows_end_ = true; }
    TextEnd end() const;

    // A text found past the limit now (the file grew while it was read) or a
    // read that fails is the same fatal stop, the temporary source file and the
    // scratch file deleted: the run read no program.
    std::string_view next_lines() override;
    std::string whole_text() override;
    std::size_t size_hint() const override { return size_hint_; }

private:
    static constexpr std::size_t block_size = std::size_t{1} << 16;

    void grow();
    // Opens the file from its start; false when it cannot be opened.
    bool open();
    // Reads the whole text, or ends the run.
    std::string read_whole();
    [[noreturn]] void stop(EarlyEnd end) const;
    // Counts the lines of text handed out, from the start of the text when `from_start`.
    void count_lines(std::string_view text, bool from_start = false);

    const platform::Directory& directory_;
    std::filesystem::path located_;
    const FileNames& names_;
    std::optional<platform::TextFileReader> reader_;
    std::size_t size_hint_ = 0;
    std::optional<std::string> whole_;  // the text, when it was read whole and not handed over yet
    bool whole_handed_ = false;
    std::unique_ptr<char[]> buffer_;  // read, beginning with what is not handed out yet
    std::size_t capacity_ = 0;
    std::size_t filled_ = 0;
    std::size_t handed_ = 0;  // the bytes of buffer_ handed out by the last call
    // Of the text handed out: its line ends, the length of the line the last
    // one ends and what follows that one.
    bool follows_end_ = false;
    std::size_t line_ends_ = 0;
    std::size_t ended_line_length_ = 0;
    std::size_t open_line_length_ = 0;
};

}  // namespace vorn
