#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <system_error>

#include "platform/path_names.h"
#include "platform/system_files.h"
#include "platform/text_reader.h"

namespace vorn::platform {
namespace {

namespace fs = std::filesystem;

bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// The kind of entry a lookup wants: a regular file (a link to one counts), or with `any_kind` anything there.
bool is_wanted_entry(const fs::path& path, bool any_kind) {
    std::error_code ec;
    return any_kind ? fs::exists(fs::symlink_status(path, ec)) : fs::is_regular_file(path, ec);
}

bool is_folder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Text mode on bytes as they come: drops each CR directly before an LF in
// text[0, end) and returns where the kept bytes end. A CR that ends them
// stays, as its next byte is not read yet (or there is none).
std::size_t drop_carriage_returns(char* text, std::size_t end) {
    const void* first = std::memchr(text, '\r', end);  // nothing before it moves
    if (!first) return end;
    std::size_t out = static_cast<std::size_t>(static_cast<const char*>(first) - text);
    for (std::size_t in = out; in < end; ++in)
        if (text[in] != '\r' || in + 1 == end || text[in + 1] != '\n') text[out++] = text[in];
    return out;
}

// Reads a whole file front to back (TextFileReader), in text mode or as its
// bytes stand; of a text larger than `limit`, only the word that it is.
std::optional<TextUpTo> read_whole(std::optional<TextFileReader> reader, std::size_t limit) {
    if (!reader) return std::nullopt;
    // One byte more than the file holds, so that the read that finds the end
    // has room; a CR may wait at the end of what is read for the byte after it.
    const std::size_t most = std::min(limit, std::numeric_limits<std::size_t>::max() - 2) + 2;
    const std::uint64_t hint = reader->size_hint();
    std::string text(hint > 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(hint + 1, most)) : 4096, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (text.size() - filled < 2) text.resize(std::min(most, text.size() * 2));
        const std::size_t got = reader->read_into(text.data() + filled, text.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    if (reader->error()) return std::nullopt;
    if (reader->beyond_limit()) return TextUpTo{{}, true};
    text.resize(filled);
    return TextUpTo{std::move(text), false};
}

// A backslash separates directories in the program's file names.
std::string portable_name(std::string_view name) {
    std::string portable(name);
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return portable;
}

// Below this many bytes, emptying a file costs less than starting a thread for it.
constexpr std::uint64_t empty_beside_from = std::uint64_t{1} << 20;

std::error_code injected(WriteFault* fault, std::string_view name) {
    return fault ? fault->step(name) : std::error_code{};
}

// The entry of `folder` whose name is `wanted` but for case, of the kind asked for.
std::optional<fs::path> entry_ignoring_case(const fs::path& folder, const fs::path& wanted, bool folder_wanted,
                                            bool any_kind) {
    const std::string wanted_name = utf8_from_path(wanted);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!same_ignoring_case(utf8_from_path(it->path().filename()), wanted_name)) continue;
        // The entry knows its type from the directory listing; a link is followed.
        std::error_code type_error;
        if (folder_wanted ? it->is_directory(type_error) : any_kind || it->is_regular_file(type_error))
            return it->path();
    }
    return std::nullopt;
}

// The file a name names in `folder` (none: the name is a whole path) when every
// part of the name may differ in case from the entry on disk: each part is
// taken as written where that entry exists, else the entry of its folder whose
// name differs only in case. The folder is taken as it is.
std::optional<fs::path> located_ignoring_case(const fs::path& folder, const fs::path& name, bool any_kind) {
    fs::path found = folder.empty() ? name.root_path() : folder;
    const fs::path parts = folder.empty() ? name.relative_path() : name;
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        const bool last = std::next(part) == parts.end();
        const fs::path as_written = found / *part;
        if (*part == "." || *part == ".." || (last ? is_wanted_entry(as_written, any_kind) : is_folder(as_written))) {
            found = as_written;
            continue;
        }
        const auto entry = entry_ignoring_case(found.empty() ? fs::path(".") : found, *part, !last, any_kind);
        if (!entry) return std::nullopt;
        found = found.empty() ? entry->filename() : *entry;
    }
    return found;
}

}  // namespace

TextFileReader::TextFileReader(system_files::NativeFile file, std::string_view overlaid, std::size_t limit,
                               bool text_mode)
    : file_(file),
      overlaid_(overlaid),
      limit_(limit),
      size_hint_(file == system_files::no_file ? overlaid.size() : system_files::size_hint(file)),
      text_mode_(text_mode) {}

TextFileReader::TextFileReader(TextFileReader&& other) noexcept
    : file_(std::exchange(other.file_, system_files::no_file)),
      overlaid_(other.overlaid_),
      limit_(other.limit_),
      size_hint_(other.size_hint_),
      handed_(other.handed_),
      text_mode_(other.text_mode_),
      carriage_return_waits_(other.carriage_return_waits_),
      done_(other.done_),
      error_(other.error_) {}

TextFileReader::~TextFileReader() {
    if (file_ != system_files::no_file) (void)system_files::close(file_);
}

std::optional<std::size_t> TextFileReader::read_bytes(char* into, std::size_t size) {
    if (file_ != system_files::no_file) return system_files::read_some(file_, into, size);
    const std::size_t got = std::min(size, overlaid_.size());
    std::memcpy(into, overlaid_.data(), got);
    overlaid_.remove_prefix(got);
    return got;
}

std::size_t TextFileReader::read_into(char* into, std::size_t room) {
    while (!done_) {
        // One byte past the limit tells that the text is larger: no more is asked for.
        const std::size_t left = limit_ - handed_;
        const std::size_t waiting = carriage_return_waits_ ? 1 : 0;
        const std::size_t wanted = room - waiting;
        const std::size_t asked = left < wanted ? left + 1 : wanted;
        if (waiting) into[0] = '\r';
        const std::optional<std::size_t> got = read_bytes(into + waiting, asked);
        std::size_t end = waiting + got.value_or(0);
        if (!got || *got == 0) {
            done_ = true;
            if (!got) error_ = std::make_error_code(std::errc::io_error);
            carriage_return_waits_ = false;  // a CR at the very end stays
        } else {
            if (text_mode_) end = drop_carriage_returns(into, end);
            carriage_return_waits_ = text_mode_ && into[end - 1] == '\r';
            end -= carriage_return_waits_ ? 1 : 0;
        }
        handed_ += end;
        if (handed_ > limit_) done_ = true;
        if (error_) return 0;
        if (end > 0) return end;
    }
    return 0;
}

Directory::Directory(fs::path root, WriteFault* fault) : root_(std::move(root)), fault_(fault) {}

Directory Directory::read_only(fs::path root, const SourceOverlay& overlay, KeptWrites* kept) {
    Directory directory(std::move(root));
    directory.writes_discarded_ = true;
    directory.kept_ = kept;
    for (const auto& [path, text] : overlay) {
        fs::path absolute = path.is_absolute() ? path : directory.root_ / path;
        directory.overlay_.emplace(absolute.lexically_normal(), &text);
    }
    return directory;
}

const std::string* Directory::overlaid(const fs::path& path) const {
    if (overlay_.empty()) return nullptr;
    auto found = overlay_.find(path.lexically_normal());
    return found == overlay_.end() ? nullptr : found->second;
}

fs::path Directory::path_of(std::string_view name) const {
    fs::path path = path_from_utf8(portable_name(name));
    return path.is_absolute() ? path : root_ / path;
}

std::optional<fs::path> Directory::locate(std::string_view name, bool any_kind) const {
    if (name.empty()) return std::nullopt;
    const fs::path exact = path_of(name);
    if (overlaid(exact)) return exact;
    if (is_wanted_entry(exact, any_kind)) return system_files::with_actual_case(root_, exact);
    const std::string wanted = utf8_from_path(exact.lexically_normal(), true);
    for (const auto& [path, text] : overlay_)
        if (same_ignoring_case(utf8_from_path(path, true), wanted)) return path;
    // A name inside the run's folder is looked up from there: the folder's own path is no part of it.
    const fs::path written = path_from_utf8(portable_name(name));
    if (!written.has_root_path()) return located_ignoring_case(root_, written, any_kind);
    return located_ignoring_case({}, exact, any_kind);
}

std::optional<std::string> Directory::read_text(std::string_view name) const {
    auto path = locate(name);
    return path ? read_located(*path) : std::nullopt;
}

std::optional<std::string> Directory::read_located(const fs::path& located) const {
    auto read = read_located_up_to(located, no_size_limit);
    return read ? std::optional<std::string>(std::move(read->text)) : std::nullopt;
}

std::optional<TextUpTo> Directory::read_located_up_to(const fs::path& located, std::size_t limit) const {
    return read_whole(open_text_located(located, limit), limit);
}

std::optional<TextFileReader> Directory::open_text_located(const fs::path& located, std::size_t limit) const {
    if (const std::string* text = overlaid(located)) return TextFileReader(system_files::no_file, *text, limit, true);
    const system_files::NativeFile file = system_files::open_input(located);
    if (file == system_files::no_file) return std::nullopt;
    return TextFileReader(file, {}, limit, true);
}

std::optional<std::string> Directory::read_bytes_located(const fs::path& located) const {
    if (const std::string* text = overlaid(located)) return *text;
    const system_files::NativeFile file = system_files::open_input(located);
    auto read = file == system_files::no_file ? std::nullopt
                                              : read_whole(TextFileReader(file, {}, no_size_limit, false), no_size_limit);
    return read ? std::optional<std::string>(std::move(read->text)) : std::nullopt;
}

std::error_code Directory::replace_located(const fs::path& located, std::string_view bytes) const {
    if (writes_discarded_) return {};
    return system_files::replace_contents(located, bytes);
}

std::optional<FoundText> Directory::find_and_read(std::string_view name, std::string& why_not) const {
    why_not.clear();
    const auto found = locate(name, true);
    if (!found) return std::nullopt;
    std::error_code error;
    const bool regular = overlaid(*found) || fs::is_regular_file(*found, error);
    // Another kind of entry may stand under the name as written beside a file differing in case.
    const auto path = regular ? found : locate(name);
    if (auto text = path ? read_located(*path) : std::nullopt) return FoundText{*path, std::move(*text)};
    why_not = why_unreadable_located(path.value_or(*found));
    return std::nullopt;
}

std::string Directory::why_unreadable(std::string_view name) const {
    auto path = locate(name, true);
    return path ? why_unreadable_located(*path) : std::string();
}

std::string Directory::why_unreadable_located(const fs::path& path) const {
    if (overlaid(path)) return {};
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return error.message();
    if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory).message();
    // Checked before opening: opening a pipe would wait for a writer.
    if (!fs::is_regular_file(status)) return "Not a regular file";
    const std::error_code refused = system_files::check_readable(path);
    return refused ? refused.message() : std::string();
}

std::string Directory::display_name_of_located(const fs::path& located) const {
    fs::path relative = located.lexically_relative(root_);
    if (relative.empty() || *relative.begin() == "..") return utf8_from_path(located, true);
    return utf8_from_path(relative, true);
}

fs::path Directory::resolved_path(std::string_view name) const {
    return locate(name).value_or(path_of(name)).lexically_normal();
}

std::error_code WriteFault::step(std::string_view name) {
    if (name != file) return {};
    return ++steps == failing_step ? std::make_error_code(error) : std::error_code{};
}

std::error_code OutputFile::append(std::string_view bytes) {
    if (kept_) kept_->append(bytes);
    if (file_ == system_files::no_file) return {};
    if (auto error = emptying_.wait()) return error;
    if (auto error = injected(fault_, name_)) return error;
    return system_files::write_all(file_, bytes);
}

std::error_code OutputFile::overwrite(std::size_t offset, std::string_view bytes) {
    if (kept_) {
        if (kept_->size() < offset + bytes.size()) kept_->resize(offset + bytes.size());
        kept_->replace(offset, bytes.size(), bytes);
    }
    if (file_ == system_files::no_file) return {};
    if (auto error = emptying_.wait()) return error;
    if (auto error = injected(fault_, name_)) return error;
    return system_files::write_at(file_, offset, bytes);
}

std::error_code OutputFile::close() {
    if (file_ == system_files::no_file) return {};
    const std::error_code emptying = emptying_.wait();
    const std::error_code error = emptying ? emptying : injected(fault_, name_);
    const std::error_code closing = system_files::close(std::exchange(file_, system_files::no_file));
    return error ? error : closing;
}

OutputFile::~OutputFile() {
    (void)emptying_.wait();
    if (file_ != system_files::no_file) (void)system_files::close(file_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::exchange(other.file_, system_files::no_file)),
      name_(std::move(other.name_)),
      fault_(other.fault_),
      kept_(std::exchange(other.kept_, nullptr)),
      emptying_(std::move(other.emptying_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (file_ != system_files::no_file) (void)system_files::close(file_);
        file_ = std::exchange(other.file_, system_files::no_file);
        name_ = std::move(other.name_);
        fault_ = other.fault_;
        kept_ = std::exchange(other.kept_, nullptr);
        emptying_ = std::move(other.emptying_);
    }
    return *this;
}

std::optional<OutputFile> Directory::create(std::string_view name, std::error_code& error) const {
    error = name.empty() ? std::make_error_code(std::errc::no_such_file_or_directory) : std::error_code{};
    if (error) return std::nullopt;
    if (writes_discarded_) {
        std::string* kept = nullptr;
        if (kept_) (kept = &(*kept_)[std::string(name)])->clear();
        return OutputFile(system_files::no_file, std::string(name), nullptr, kept);
    }
    if (fault_ && fault_->refuse_creation && fault_->file == name) {
        error = std::make_error_code(fault_->error);
        return std::nullopt;
    }
    const fs::path path = path_of(name);
    std::uint64_t left_holding = 0;
    const system_files::NativeFile file =
        system_files::open_emptied(path, error, nullptr, empty_beside_ ? &left_holding : nullptr);
    if (file == system_files::no_file) return std::nullopt;
    EmptyingBeside emptying;
    if (left_holding >= empty_beside_from) {
        std::error_code refused;
        if (fault_ && fault_->refuse_emptying && fault_->file == name) refused = std::make_error_code(fault_->error);
        emptying = EmptyingBeside([path, refused] { return refused ? refused : system_files::cut_to_nothing(path); });
    } else if (left_holding > 0) {
        error = system_files::cut_to_nothing(path);
        if (error) {
            (void)system_files::close(file);
            return std::nullopt;
        }
    }
    return OutputFile(file, std::string(name), fault_, nullptr, std::move(emptying));
}

std::optional<StoredText> Directory::create_stored(std::string_view name, std::error_code& error) const {
    error = name.empty() ? std::make_error_code(std::errc::no_such_file_or_directory) : std::error_code{};
    if (error) return std::nullopt;
    if (writes_discarded_) {
        if (kept_) (*kept_)[std::string(name)].clear();
        std::error_code no_scratch;
        const system_files::NativeFile scratch =
            scratch_files_ && !kept_ ? system_files::open_scratch(no_scratch) : system_files::no_file;
        return StoredText(scratch, {}, std::string(name), nullptr);
    }
    if (fault_ && fault_->refuse_creation && fault_->file == name) {
        error = std::make_error_code(fault_->error);
        return std::nullopt;
    }
    bool readable = false;
    system_files::NativeFile file = system_files::open_emptied(path_of(name), error, &readable);
    if (file == system_files::no_file) return std::nullopt;
    if (!readable) {
        // Created as an output is; the text stays in memory until the run writes it there.
        const std::error_code closing = injected(fault_, name);
        error = system_files::close(file);
        if (closing) error = closing;
        if (error) return std::nullopt;
        file = system_files::no_file;
    }
    return StoredText(file, path_of(name), std::string(name), fault_);
}

void StoredText::write(std::string text, std::size_t in_memory_below) {
    size_ = text.size();
    if (size_ < in_memory_below) in_memory_ = true;
    if (!in_memory_) {
        if (!system_files::write_at(file_, 0, text)) return;
        // A file that cannot take the text (a full disk, a size limit) is left
        // empty, as it was created: the text stays in memory instead, which is
        // all that keeping it in the file was for.
        (void)system_files::close(std::exchange(file_, system_files::no_file));
        if (!path_.empty()) (void)system_files::cut_to_nothing(path_);
        in_memory_ = true;
    }
    kept_ = std::move(text);
}

void StoredText::append(std::string_view part) {
    if (in_memory_) {
        kept_ += part;
        size_ += part.size();
        return;
    }
    if (!system_files::write_at(file_, size_, part)) {
        size_ += part.size();
        return;
    }
    // As in `write`: the text goes on in memory, and the file is left empty.
    kept_.resize(size_);
    for (std::size_t got = 0; got < size_;) {
        std::size_t read = 0;
        std::error_code error = system_files::read_at(file_, got, kept_.data() + got, size_ - got, read);
        if (!error && read == 0) error = std::make_error_code(std::errc::io_error);
        if (error) throw UnreadableText(error, name_);
        got += read;
    }
    (void)system_files::close(std::exchange(file_, system_files::no_file));
    if (!path_.empty()) (void)system_files::cut_to_nothing(path_);
    in_memory_ = true;
    kept_ += part;
    size_ += part.size();
}

std::error_code StoredText::discard() {
    // A scratch file of no name is not cut: what it holds past the size is never read.
    const bool file_holds_text = !in_memory_ && size_ > 0 && !path_.empty();
    std::string().swap(kept_);
    size_ = 0;
    in_memory_ = file_ == system_files::no_file;
    return file_holds_text ? system_files::cut_to_nothing(path_) : std::error_code{};
}

std::optional<std::string_view> StoredText::in_memory() const {
    if (!in_memory_) return std::nullopt;
    return kept_;
}

std::error_code StoredText::read(std::size_t offset, char* into, std::size_t size, std::size_t& got) const {
    got = 0;
    if (offset >= size_) return {};
    size = std::min(size, size_ - offset);
    if (in_memory_) {
        std::memcpy(into, kept_.data() + offset, size);
        got = size;
        return {};
    }
    while (got < size) {
        std::size_t read = 0;
        if (auto error = system_files::read_at(file_, offset + got, into + got, size - got, read)) return error;
        // Less than was written: the file was cut under the run.
        if (read == 0) return std::make_error_code(std::errc::io_error);
        got += read;
    }
    return {};
}

std::error_code StoredText::close() {
    if (file_ == system_files::no_file) return {};
    const std::error_code error = injected(fault_, name_);
    const std::error_code closing = system_files::close(std::exchange(file_, system_files::no_file));
    return error ? error : closing;
}

StoredText::StoredText(StoredText&& other) noexcept
    : file_(std::exchange(other.file_, system_files::no_file)),
      path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      fault_(other.fault_),
      kept_(std::move(other.kept_)),
      size_(other.size_),
      in_memory_(other.in_memory_) {}

StoredText::~StoredText() {
    if (file_ != system_files::no_file) (void)system_files::close(file_);
}

std::error_code Directory::write(std::string_view name, std::string_view bytes) const {
    if (bytes.empty() && !name.empty() && !writes_discarded_) {
        // Emptied and left so, the file is only cut to nothing: nothing is written to it.
        if (auto error = system_files::cut_to_nothing(path_of(name))) return error;
        return injected(fault_, name);
    }
    std::error_code error;
    std::optional<OutputFile> file = create(name, error);
    if (!file) return error;
    if (!bytes.empty()) error = file->append(bytes);
    const std::error_code closing = file->close();
    return error ? error : closing;
}

void Directory::remove(std::string_view name) const {
    std::error_code ignored;
    remove_file(name, ignored);
}

Directory::Removal Directory::remove_file(std::string_view name, std::error_code& error) const {
    error.clear();
    if (name.empty() || writes_discarded_) return Removal::none_there;
    if (!system_files::remove_file(path_of(name), error)) return Removal::none_there;
    return error ? Removal::kept : Removal::removed;
}

}  // namespace vorn::platform
