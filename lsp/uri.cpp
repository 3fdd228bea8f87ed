/*
 * Translates between file URIs and paths by percent-decoding and percent-encoding single bytes, so
 * UTF-8 names pass through without being interpreted.
 */
#include "uri.h"

#include <cctype>

#include "hex_digit.h"

namespace vorn::lsp {

namespace {

// Takes an unsigned char because isalnum must not be given a negative value, which bytes above
// 0x7F could be as plain char.
bool is_unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::filesystem::path> path_from_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size()) return std::nullopt;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    // Removes the host but keeps the slash after it. Any other host fails the next test.
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // "%41" becomes 4 * 16 + 1 = 65, "A". A percent sign without two hex digits after it is
        // kept as it is.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int high = hex_digit_value(rest[i + 1]), low = hex_digit_value(rest[i + 2]);
            if (high >= 0 && low >= 0) {
                path += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        // A query or fragment ends the path. An encoded "%3F" was decoded above and does not get
        // here.
        if (rest[i] == '?' || rest[i] == '#') break;
        path += rest[i];
    }
    return std::filesystem::path(path).lexically_normal();
}

std::string uri_from_path(const std::filesystem::path& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path.generic_string()) {
        if (is_unreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

}  // namespace vorn::lsp
