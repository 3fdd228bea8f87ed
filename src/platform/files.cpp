#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace vorn::platform {
namespace {

namespace fs = std::filesystem;

bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

bool is_readable_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Text mode: every CR that stands directly before an LF is dropped.
void drop_carriage_returns(std::string& text) {
    const size_t first = text.find('\r');  // nothing before it moves
    if (first == std::string::npos) return;
    auto out = text.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto in = out; in != text.end(); ++in) {
        if (*in == '\r' && in + 1 != text.end() && in[1] == '\n') continue;
        *out++ = *in;
    }
    text.erase(out, text.end());
}

// The bytes of a file, read through one descriptor; nothing when it cannot be read.
std::optional<std::string> read_whole_file(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status;
    // One byte more than the file holds, so that the read that finds the end has room.
    std::string text(::fstat(descriptor, &status) == 0 ? static_cast<size_t>(status.st_size) + 1 : 4096, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) text.resize(text.size() * 2);
        const ssize_t got = ::read(descriptor, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const bool failed = got < 0;
            ::close(descriptor);
            if (failed) return std::nullopt;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    text.resize(filled);
    return text;
}

// A backslash separates directories in the program's file names.
std::string portable_name(std::string_view name) {
    std::string portable(name);
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return portable;
}

std::error_code injected(WriteFault* fault, std::string_view name) {
    return fault ? fault->step(name) : std::error_code{};
}

// The error the last failing call of the C library left; EIO when it left none.
std::error_code last_error() { return std::error_code(errno ? errno : EIO, std::generic_category()); }

// The descriptor of the file under this path, created or cut to nothing; -1 on failure.
int open_cut(const fs::path& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

// The file under this path, created or cut to nothing, opened for writing.
// A file that is cut to nothing and written again is, on ext4, written out to
// the disk as soon as it is closed (a guard for programs that replace a file's
// contents that way), and cutting the next run's file waits for that writing:
// several milliseconds of each run that follows another. So the descriptor that
// cut a regular file is closed at once, while it has written nothing, and the
// file is written through a second one. Anything else (a pipe, a device) is
// written through the descriptor that opened it.
std::FILE* open_emptied(const fs::path& path) {
    int descriptor = open_cut(path);
    if (descriptor < 0) return nullptr;
    struct stat status;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        ::close(descriptor);
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0) return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) {
        const int cause = errno;
        ::close(descriptor);
        errno = cause;
    }
    return file;
}

}  // namespace

Directory::Directory(fs::path root, WriteFault* fault) : root_(std::move(root)), fault_(fault) {}

Directory Directory::read_only(fs::path root, const SourceOverlay& overlay) {
    Directory directory(std::move(root));
    directory.writes_discarded_ = true;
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
    fs::path path(portable_name(name));
    return path.is_absolute() ? path : root_ / path;
}

std::optional<fs::path> Directory::locate(std::string_view name, bool any_kind) const {
    if (name.empty()) return std::nullopt;
    fs::path exact = path_of(name);
    std::error_code status_error;
    if (overlaid(exact) || (any_kind ? fs::exists(fs::symlink_status(exact, status_error)) : is_readable_file(exact)))
        return exact;
    fs::path folder = exact.parent_path();
    std::string wanted = exact.filename().string();
    const fs::path normal_folder = folder.lexically_normal();
    for (const auto& [path, text] : overlay_)
        if (path.parent_path() == normal_folder && same_ignoring_case(path.filename().string(), wanted)) return path;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!same_ignoring_case(it->path().filename().string(), wanted)) continue;
        // The entry knows its type from the directory listing; a link is followed.
        std::error_code type_error;
        if (any_kind || it->is_regular_file(type_error)) return it->path();
    }
    return std::nullopt;
}

std::optional<std::string> Directory::read_text(std::string_view name) const {
    auto path = locate(name);
    return path ? read_located(*path) : std::nullopt;
}

std::optional<std::string> Directory::read_located(const fs::path& located) const {
    if (const std::string* text = overlaid(located)) {
        std::string copy = *text;
        drop_carriage_returns(copy);
        return copy;
    }
    std::optional<std::string> text = read_whole_file(located);
    if (text) drop_carriage_returns(*text);
    return text;
}

std::string Directory::why_unreadable(std::string_view name) const {
    auto path = locate(name, true);
    if (!path || overlaid(*path)) return {};
    std::error_code error;
    const fs::file_status status = fs::status(*path, error);
    if (error) return error.message();
    if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory).message();
    // Checked before opening: opening a pipe would wait for a writer.
    if (!fs::is_regular_file(status)) return "Not a regular file";
    errno = 0;
    const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return last_error().message();
    ::close(descriptor);
    return {};
}

std::size_t Directory::size_of_located(const fs::path& located) const {
    if (const std::string* text = overlaid(located)) return text->size();
    std::error_code ec;
    const auto size = fs::file_size(located, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

std::string Directory::display_name_of_located(const fs::path& located) const {
    fs::path relative = located.lexically_relative(root_);
    if (relative.empty() || *relative.begin() == "..") return located.generic_string();
    return relative.generic_string();
}

fs::path Directory::resolved_path(std::string_view name) const {
    return locate(name).value_or(path_of(name)).lexically_normal();
}

std::error_code WriteFault::step(std::string_view name) {
    if (name != file) return {};
    return ++steps == failing_step ? std::make_error_code(error) : std::error_code{};
}

std::error_code OutputFile::append(std::string_view bytes) {
    if (!file_) return {};
    if (auto error = injected(fault_, name_)) return error;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) return last_error();
    return {};
}

std::error_code OutputFile::overwrite(std::size_t offset, std::string_view bytes) {
    std::FILE* file = file_.get();
    if (!file) return {};
    if (auto error = injected(fault_, name_)) return error;
    // The file is unbuffered, so writing at an offset beside the stream leaves
    // nothing of it behind, and the stream goes on appending at the end.
    const int descriptor = fileno(file);
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t put = ::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return last_error();
        bytes.remove_prefix(static_cast<size_t>(put));
        offset += static_cast<size_t>(put);
    }
    return {};
}

std::error_code OutputFile::close() {
    if (!file_) return {};
    auto error = injected(fault_, name_);
    errno = 0;
    if (std::fclose(file_.release()) != 0 && !error) error = last_error();
    return error;
}

std::optional<OutputFile> Directory::create(std::string_view name, std::error_code& error) const {
    error = name.empty() ? std::make_error_code(std::errc::no_such_file_or_directory) : std::error_code{};
    if (error) return std::nullopt;
    if (writes_discarded_) return OutputFile(nullptr, std::string(name), nullptr);
    errno = 0;
    std::FILE* file = open_emptied(path_of(name));
    if (!file) {
        error = last_error();
        return std::nullopt;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    return OutputFile(file, std::string(name), fault_);
}

std::error_code Directory::write(std::string_view name, std::string_view bytes) const {
    if (bytes.empty() && !name.empty() && !writes_discarded_) {
        // Emptied and left so, the file needs only the descriptor that cuts it
        // (open_emptied): nothing is written through it.
        errno = 0;
        const int descriptor = open_cut(path_of(name));
        if (descriptor < 0) return last_error();
        std::error_code error = injected(fault_, name);
        errno = 0;
        if (::close(descriptor) != 0 && !error) error = last_error();
        return error;
    }
    std::error_code error;
    std::optional<OutputFile> file = create(name, error);
    if (!file) return error;
    if (!bytes.empty()) error = file->append(bytes);
    const std::error_code closing = file->close();
    return error ? error : closing;
}

void Directory::remove(std::string_view name) const {
    if (name.empty() || writes_discarded_) return;
    std::error_code ec;
    fs::remove(path_of(name), ec);
}

}  // namespace vorn::platform
