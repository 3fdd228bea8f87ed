// The file names a program's #include directives give, found as the include
// pass finds them, in a text that arrives in blocks: a file is searched without
// being held whole, and a name is handed over as soon as its directive ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vorn::lsp {

// The directive word "#include" in any case, wherever it stands on a line
// unless a ";" before it makes it a comment, then the name between the next
// two double quotes on the same line. A name longer than the include pass takes
// is no name. Several directives on one line each give their name.
class IncludeDirectiveScanner {
public:
    using NameFound = std::function<void(std::string_view name)>;
    explicit IncludeDirectiveScanner(NameFound found) : found_(std::move(found)) {}

    // The next bytes of the text, in order.
    void feed(std::string_view bytes);

private:
    enum class State { code, comment, before_name, name };
    NameFound found_;
    State state_ = State::code;
    size_t matched_ = 0;  // characters of the directive word matched so far
    std::string name_;
    bool name_too_long_ = false;
};

// Feeds the scanner the first `max_bytes` bytes of a file, a block at a time,
// and returns how many it fed; a file that cannot be read gives nothing.
size_t scan_file_for_includes(const std::filesystem::path& path, size_t max_bytes, IncludeDirectiveScanner& scanner);

}  // namespace vorn::lsp
