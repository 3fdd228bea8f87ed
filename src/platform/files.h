// Files of a run, all named relative to the directory the run works in.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/emptying_beside.h"
#include "platform/system_files.h"

namespace vorn::platform {

// Texts that stand in for files: the key is the file's path (absolute, or
// relative to the directory); a text here shadows the file on disk.
using SourceOverlay = std::map<std::filesystem::path, std::string>;

// A file's text read up to a limit: the text, or only the word that there is more.
struct TextUpTo {
    std::string text;          // empty when the file is larger than the limit
    bool larger_than_limit = false;
};

// A file's text read in text mode, and the path `Directory::locate` found it at.
struct FoundText {
    std::filesystem::path path;
    std::string text;
};

// The limit of a read that takes the whole file.
inline constexpr std::size_t no_size_limit = static_cast<std::size_t>(-1);

// A file's text read front to back a block at a time, in text mode (a CR
// directly before an LF dropped; one that ends a block waits for the byte after
// it), no further than the text shows to hold more than a limit: a file of any
// size costs at most the limit and a block.
class TextFileReader {
public:
    // Reads the next bytes of text into `into`, at most `room` of them (at
    // least 2, so that a CR waiting from the last read has room with the byte
    // after it): how many, and 0 when none came: at the end of the file, past
    // the limit or on a failed read.
    std::size_t read_into(char* into, std::size_t room);
    // The bytes handed out hold more than the limit.
    bool beyond_limit() const { return handed_ > limit_; }
    // Why a read failed; none at the end of the file or past the limit.
    std::error_code error() const { return error_; }
    // How many bytes the file held when it was opened; 0 when that cannot be told.
    std::uint64_t size_hint() const { return size_hint_; }

    TextFileReader(TextFileReader&& other) noexcept;
    TextFileReader& operator=(TextFileReader&&) = delete;
    ~TextFileReader();

private:
    friend class Directory;
    TextFileReader(system_files::NativeFile file, std::string_view overlaid, std::size_t limit, bool text_mode);
    // Up to `size` bytes as they stand; nothing when the read fails.
    std::optional<std::size_t> read_bytes(char* into, std::size_t size);

    system_files::NativeFile file_;
    std::string_view overlaid_;  // the text read, when an overlay's text stands for the file
    std::size_t limit_;
    std::uint64_t size_hint_;
    std::size_t handed_ = 0;  // bytes of text handed out
    bool text_mode_;  // false: the bytes as they stand
    bool carriage_return_waits_ = false;
    bool done_ = false;
    std::error_code error_;
};

// What is written through a directory that keeps its writes in memory: each
// file's bytes by the name it was created under.
using KeptWrites = std::map<std::string, std::string>;

// A step on an output file that is made to fail as a full disk or a failing
// device would, so that tests reach every failure path without one. The steps
// on the file of that name are counted across the run: each write and each
// closing, whichever file object takes them (but a StoredText's text, which
// no failure loses).
struct WriteFault {
    std::string file;         // the name as the run gives it, e.g. "prog.LOD"
    int failing_step = 0;     // 1 = the first step; 0 = none fails, the steps are only counted
    std::errc error = std::errc::no_space_on_device;
    bool refuse_creation = false;  // creating the file fails with `error` instead, as for a read-only file
    // Emptying the old contents beside the run (Directory::empty_files_beside) fails with `error`.
    bool refuse_emptying = false;
    int steps = 0;            // steps taken on the file so far

    // Counts one step on `name`; the error when it is the one that fails.
    std::error_code step(std::string_view name);
};

// A file written front to back in pieces, unbuffered: every write reaches the
// system at once, so its result is the write's own. Every step reports what
// went wrong, if anything; a file not closed explicitly is closed when the
// object goes, without a word (a run that drops a file that way is ending
// anyway). One made by a directory whose writes are discarded takes every byte
// and keeps none, or keeps them in memory when the directory keeps its writes.
class OutputFile {
public:
    [[nodiscard]] std::error_code append(std::string_view bytes);
    // Writes the bytes over what the file holds from `offset` on; appending goes on at the end.
    [[nodiscard]] std::error_code overwrite(std::size_t offset, std::string_view bytes);
    // Closes the file; what the system reports on closing it is the last word on its contents.
    [[nodiscard]] std::error_code close();

    // The name the file was created under.
    const std::string& name() const { return name_; }

    // Whether the file still holds what it held before it was created over:
    // emptying it beside the run failed, and nothing was written to it.
    bool kept_old_contents() { return file_ != system_files::no_file && emptying_.wait(); }

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

private:
    friend class Directory;
    OutputFile(system_files::NativeFile file, std::string name, WriteFault* fault, std::string* kept = nullptr,
               EmptyingBeside emptying = {})
        : file_(file), name_(std::move(name)), fault_(fault), kept_(kept), emptying_(std::move(emptying)) {}
    system_files::NativeFile file_;
    std::string name_;
    WriteFault* fault_;
    std::string* kept_;  // where the bytes go when the directory keeps its writes
    EmptyingBeside emptying_;  // of the file's old contents, waited for before any step on it
};

// A text a run writes once, whole, and then reads back by position as often
// as it wants (the prepared program, which both passes read): in its file
// where the file keeps what is written, so that the text need not stay in
// memory; in memory where it is small, where writes go nowhere, where the file
// cannot be read back (a device) or cannot take the text (a full disk), and
// then written to its file only when the run asks for it. Writing the text is
// no step of a WriteFault: nothing is lost when it fails.
class StoredText {
public:
    // Takes the whole text: writes it to the file, or keeps it when it is shorter
    // than `in_memory_below` bytes (the file stays empty then).
    void write(std::string text, std::size_t in_memory_below = 0);
    // Takes the text a part at a time instead, as it is made: each part goes
    // to the file at once (to memory where the text lives there). A file that
    // cannot take a part hands back what it holds, and the text goes on in
    // memory (UnreadableText when the file cannot give it back).
    void append(std::string_view part);
    // Forgets what was written or appended: the file is empty again, as created.
    [[nodiscard]] std::error_code discard();
    std::size_t size() const { return size_; }
    // The text when it is kept in memory; nothing when it stands in its file.
    std::optional<std::string_view> in_memory() const;
    // Reads up to `size` bytes from `offset` on into `into`: how many, fewer
    // only at the end of the text; what went wrong when the file gives back
    // less than was written to it or cannot be read.
    [[nodiscard]] std::error_code read(std::size_t offset, char* into, std::size_t size, std::size_t& got) const;
    // Closes the file; what the system reports on closing it is the last word on its contents.
    [[nodiscard]] std::error_code close();

    const std::string& name() const { return name_; }

    StoredText(StoredText&& other) noexcept;
    StoredText& operator=(StoredText&&) = delete;
    ~StoredText();

private:
    friend class Directory;
    StoredText(system_files::NativeFile file, std::filesystem::path path, std::string name, WriteFault* fault)
        : file_(file), path_(std::move(path)), name_(std::move(name)), fault_(fault),
          in_memory_(file == system_files::no_file) {}
    system_files::NativeFile file_;  // until it is closed
    std::filesystem::path path_;  // empty for a scratch file of no name
    std::string name_;
    WriteFault* fault_;
    std::string kept_;  // the text, when it is kept in memory
    std::size_t size_ = 0;
    bool in_memory_;
};

class Directory {
public:
    // `fault`, for tests: a step on an output file that fails.
    explicit Directory(std::filesystem::path root, WriteFault* fault = nullptr);

    // A directory read through an overlay (texts that shadow files), whose
    // writes all succeed and go nowhere: nothing on disk changes through it.
    // With `kept`, every file created through it is kept there in memory
    // instead (still nothing on disk changes).
    static Directory read_only(std::filesystem::path root, const SourceOverlay& overlay, KeptWrites* kept = nullptr);

    // Of a read-only directory that keeps no writes: a large text stored
    // through it (create_stored) goes to a scratch file of no name in the
    // system's folder for temporary files instead of memory, which leaves
    // nothing behind (the text in memory where there is none to be had).
    void store_texts_in_scratch_files() { scratch_files_ = true; }

    // Where the run may work beside its thread: a large file left from before
    // that an OutputFile is created over is emptied on a thread beside, which
    // the output waits for before it first writes or closes the file. (A stored
    // text's file is deleted at the end of a run, and rarely found from before.)
    void empty_files_beside() { empty_beside_ = true; }

    // Where a file name of the program lands: "\" separates directories,
    // a relative name is taken below the run's directory.
    std::filesystem::path path_of(std::string_view name) const;

    // The file a name means: the name as written when that file exists (or
    // stands among the overlay's texts), else a file of the same directory whose
    // name differs only in case (the overlay's texts first). Nothing when there
    // is none. A regular file, or with `any_kind` anything there (a directory,
    // a device, a broken link).
    std::optional<std::filesystem::path> locate(std::string_view name, bool any_kind = false) const;
    // Why a file that read_text finds cannot be read, in the system's words
    // ("Is a directory", "Permission denied", "Not a regular file"); empty when
    // there is no such file or nothing keeps it from being read.
    std::string why_unreadable(std::string_view name) const;

    // Reads a whole file in text mode: a CR directly before an LF is dropped.
    // Nothing when the file cannot be read. The first form locates the name;
    // the others take a path `locate` gave, so that a file read, sized and shown
    // is looked up once.
    std::optional<std::string> read_text(std::string_view name) const;
    // The same for a file that may be missing, with where it was found, the
    // name looked up once: nothing when it is missing or cannot be read, and
    // then `why_not` says what why_unreadable says.
    std::optional<FoundText> find_and_read(std::string_view name, std::string& why_not) const;
    std::optional<std::string> read_located(const std::filesystem::path& located) const;
    // Reads a located file in text mode no further than its text shows to hold
    // more than `limit` bytes (the limit and a byte more, and the CRs dropped
    // on the way): a file of any size costs at most the limit.
    std::optional<TextUpTo> read_located_up_to(const std::filesystem::path& located, std::size_t limit) const;
    // The same read a block at a time; nothing when the file cannot be opened.
    std::optional<TextFileReader> open_text_located(const std::filesystem::path& located, std::size_t limit) const;
    // The bytes of a located file as they stand, nothing translated; nothing
    // when it cannot be read.
    std::optional<std::string> read_bytes_located(const std::filesystem::path& located) const;
    // The text that stands in for a located file, when the overlay holds one.
    const std::string* overlaid_text(const std::filesystem::path& located) const { return overlaid(located); }

    // A located file as a user working in the run's directory names it: in its
    // actual case, relative to the directory when it lies below it.
    std::string display_name_of_located(const std::filesystem::path& located) const;

    // Gives a located file these bytes at one stroke (system_files::replace_contents):
    // a failure leaves its old contents whole.
    [[nodiscard]] std::error_code replace_located(const std::filesystem::path& located, std::string_view bytes) const;

    // Creates (or truncates) the file under exactly this name, writes the bytes
    // and closes it; what went wrong, if anything.
    [[nodiscard]] std::error_code write(std::string_view name, std::string_view bytes) const;

    // Creates (or truncates) the file under exactly this name, to be written in
    // pieces. Nothing when it cannot be created, and `error` says why.
    std::optional<OutputFile> create(std::string_view name, std::error_code& error) const;

    // Creates (or truncates) the file under exactly this name for a text to be
    // written whole and read back (StoredText). Nothing when it cannot be
    // created, and `error` says why.
    std::optional<StoredText> create_stored(std::string_view name, std::error_code& error) const;

    // Deletes the file, never a directory of that name; a missing file is no error.
    void remove(std::string_view name) const;

    // What became of a file left from before that was to be deleted.
    enum class Removal { none_there, removed, kept };
    // Deletes the file unless it is a directory (a link goes, not what it points
    // at); when it stays, `error` says why.
    Removal remove_file(std::string_view name, std::error_code& error) const;

    // The absolute path of the file a name means, as read_text finds it; the
    // path the name points at when there is no such file.
    std::filesystem::path resolved_path(std::string_view name) const;

    const std::filesystem::path& root() const { return root_; }
    // Made by read_only: every write, create and remove goes nowhere.
    bool writes_discarded() const { return writes_discarded_; }
    // Made by read_only with somewhere to keep the writes: the files a run
    // creates are worth building.
    bool writes_kept() const { return kept_ != nullptr; }

private:
    const std::string* overlaid(const std::filesystem::path& path) const;
    // why_unreadable of what `locate(name, true)` found there.
    std::string why_unreadable_located(const std::filesystem::path& path) const;
    std::filesystem::path root_;
    WriteFault* fault_ = nullptr;
    std::map<std::filesystem::path, const std::string*> overlay_;  // by absolute, normal path
    bool writes_discarded_ = false;
    bool scratch_files_ = false;
    bool empty_beside_ = false;
    KeptWrites* kept_ = nullptr;
};

}  // namespace vorn::platform
