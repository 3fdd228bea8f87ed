#include "platform/files.h"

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

using File = std::unique_ptr<std::FILE, FileCloser>;

bool is_readable_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Text mode: every CR that stands directly before an LF is dropped.
void drop_carriage_returns(std::string& text) {
    auto out = text.begin();
    for (auto in = text.begin(); in != text.end(); ++in) {
        if (*in == '\r' && in + 1 != text.end() && in[1] == '\n') continue;
        *out++ = *in;
    }
    text.erase(out, text.end());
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

std::optional<fs::path> Directory::find(std::string_view name, bool any_kind) const {
    if (name.empty()) return std::nullopt;
    auto wanted_kind = [any_kind](const fs::path& path) {
        std::error_code ec;
        return any_kind ? fs::exists(fs::symlink_status(path, ec)) : is_readable_file(path);
    };
    fs::path exact = path_of(name);
    if (overlaid(exact) || wanted_kind(exact)) return exact;
    fs::path folder = exact.parent_path();
    std::string wanted = exact.filename().string();
    const fs::path normal_folder = folder.lexically_normal();
    for (const auto& [path, text] : overlay_)
        if (path.parent_path() == normal_folder && same_ignoring_case(path.filename().string(), wanted)) return path;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (same_ignoring_case(it->path().filename().string(), wanted) && wanted_kind(it->path()))
            return it->path();
    }
    return std::nullopt;
}

std::optional<std::string> Directory::read_text(std::string_view name) const {
    auto path = find(name);
    if (!path) return std::nullopt;
    if (const std::string* text = overlaid(*path)) {
        std::string copy = *text;
        drop_carriage_returns(copy);
        return copy;
    }
    File file(std::fopen(path->c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string text;
    std::error_code ec;
    if (auto size = fs::file_size(*path, ec); !ec) text.reserve(size);
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    if (std::ferror(file.get())) return std::nullopt;
    drop_carriage_returns(text);
    return text;
}

std::string Directory::why_unreadable(std::string_view name) const {
    auto path = find(name, true);
    if (!path || overlaid(*path)) return {};
    std::error_code error;
    const fs::file_status status = fs::status(*path, error);
    if (error) return error.message();
    if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory).message();
    // Checked before opening: opening a pipe would wait for a writer.
    if (!fs::is_regular_file(status)) return "Not a regular file";
    File file(std::fopen(path->c_str(), "rb"));
    if (!file) return last_error().message();
    return {};
}

std::size_t Directory::size_of(std::string_view name) const {
    auto path = find(name);
    if (const std::string* text = path ? overlaid(*path) : nullptr) return text->size();
    std::error_code ec;
    const auto size = path ? fs::file_size(*path, ec) : 0;
    return ec ? 0 : static_cast<std::size_t>(size);
}

std::string Directory::display_name(std::string_view name) const {
    auto path = find(name);
    if (!path) return portable_name(name);
    fs::path relative = path->lexically_relative(root_);
    if (relative.empty() || *relative.begin() == "..") return path->generic_string();
    return relative.generic_string();
}

fs::path Directory::resolved_path(std::string_view name) const {
    return find(name).value_or(path_of(name)).lexically_normal();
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
    errno = 0;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fseek(file, 0, SEEK_END) != 0)
        return last_error();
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
    std::FILE* file = std::fopen(path_of(name).c_str(), "wb");
    if (!file) {
        error = last_error();
        return std::nullopt;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    return OutputFile(file, std::string(name), fault_);
}

std::error_code Directory::write(std::string_view name, std::string_view bytes) const {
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
