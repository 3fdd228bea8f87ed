/*
 * Escapes text for JSON byte by byte, but copies a well-formed UTF-8 sequence as a whole once its
 * length has been checked.
 */
#include "driver/json_text.h"

namespace vorn {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Narrowed for four leads: E0 and F0 would otherwise admit overlong forms, ED surrogates, and
    // F4 values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // Tested before any later byte is read, so a sequence cut off by the end of the text is not
    // read past it.
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = utf8_sequence_length(text, i)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            // Stands for one byte, and the scan resumes at the next: a text ending in the bytes E2
            // 82 yields two of them.
            out += "\\ufffd";
        }
        ++i;
    }
    out += '"';
}

}  // namespace vorn
