/*
 * Converts between file URIs and paths, undoing percent escapes in one direction and writing them
 * in the other. An incoming URI is split while still escaped, but its drive is recognised only
 * after decoding, since the colon may arrive as %3A.
 */
#include "uri.h"

#include <cctype>

#include "hex_digit.h"
#include "platform/path_names.h"

namespace vorn::lsp {

namespace {

namespace fs = std::filesystem;

// The colon is left out, which is what turns a drive's colon into %3A.
bool is_unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

void append_encoded(std::string& uri, std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (const unsigned char c : text) {
        if (is_unreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // The high four bits come first: byte 0xC3 gives 12 and 3, written "%C3". The byte
            // must be unsigned for the shift to stay within the table.
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
}

std::string decoded(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands, so "50%" decodes to
        // itself.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_digit_value(text[i + 1]), low = hex_digit_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                plain += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

bool is_drive(std::string_view root_name) {
    return root_name.size() == 2 && std::isalpha(static_cast<unsigned char>(root_name[0])) && root_name[1] == ':';
}

bool has_root_name(std::string_view text) { return platform::path_from_utf8(text).has_root_name(); }

}  // namespace

std::optional<fs::path> path_from_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size()) return std::nullopt;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    // Cut before decoding, so that an escaped %23 or %3F stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // A file on another host (a share on a server) is not served: the C++
    // library of the Windows build takes `\\server` for a folder.
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    std::string path = decoded(rest.substr(slash));
    if (path.find('\0') != std::string::npos) return std::nullopt;  // the system would cut the name there
    // The path begins with the slash found above, so both substr(1) calls are in range even for
    // "/" alone. The second test fails where paths have no drives, and "/c:/cell" then stays as it
    // is.
    if (is_drive(std::string_view(path).substr(1, 2)) && has_root_name(std::string_view(path).substr(1))) {
        path.erase(0, 1);  // "/c:/cell" names the folder "c:/cell" of the drive
        path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        if (path.size() == 2) path += '/';  // the drive's root, not its current folder
    }
    return platform::path_from_utf8(path).lexically_normal();
}

std::string uri_from_path(const fs::path& path) {
    const std::string root = platform::utf8_from_path(path.root_name(), true);
    const std::string text = platform::utf8_from_path(path, true);
    std::string uri = "file://";
    if (is_drive(root)) {
        uri += '/';
        uri += static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
        // Continues from the colon, as the letter is already written: "C:/cell" becomes "/c" and
        // then "%3A/cell".
        append_encoded(uri, std::string_view(text).substr(1));
    } else {
        append_encoded(uri, text);
    }
    return uri;
}

}  // namespace vorn::lsp
