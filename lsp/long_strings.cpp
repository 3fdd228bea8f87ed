#include "long_strings.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "hex_digit.h"

namespace vorn::lsp {

namespace {

constexpr std::string_view placeholder_prefix = "\x01vornc-lsp text ";

// The bytes that end a run of a string literal's content that stands for itself.
constexpr std::array<bool, 256> ends_run = [] {
    std::array<bool, 256> ends{};
    for (int c = 0; c < 256; ++c) ends[static_cast<std::size_t>(c)] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    return ends;
}();

// The bytes of eight that end a run, by their top bits: a byte with its top bit
// set, or one that equals a quote or a backslash or is below 0x20 (a byte that
// the word turned or lowered bytewise makes zero or borrow). The borrows may
// mark a byte above one that ends a run too, never one below it, so the first
// byte marked in memory order is the first that ends the run.
uint64_t run_ends_in(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101, tops = 0x8080808080808080;
    const auto zero_in = [](uint64_t x) { return (x - ones) & ~x; };
    return (word | zero_in(word ^ (ones * '"')) | zero_in(word ^ (ones * '\\')) | ((word - ones * 0x20) & ~word)) & tops;
}

// Where the run of a string literal's content from `at` on ends: eight bytes at
// a time where a word holds its first byte lowest (the first byte marked is then
// the word's lowest bit set), else byte by byte.
std::size_t end_of_run(std::string_view body, std::size_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; body.size() - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
            uint64_t word;
            std::memcpy(&word, body.data() + at, sizeof word);
            if (const uint64_t ends = run_ends_in(word)) return at + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
        }
    }
    while (at < body.size() && !ends_run[static_cast<unsigned char>(body[at])]) ++at;
    return at;
}

enum class Decoded { text, left_to_parser, unterminated };

// Decodes the string literal whose content starts at `at` (after its opening
// quote) and leaves `at` after its closing quote.
Decoded decode_string(std::string_view body, std::size_t& at, std::string& text) {
    text.clear();
    bool decodable = true;
    while (at < body.size()) {
        const std::size_t run = at;
        at = end_of_run(body, at);
        if (decodable) text.append(body, run, at - run);
        if (at == body.size()) break;
        const char c = body[at++];
        if (c == '"') return decodable ? Decoded::text : Decoded::left_to_parser;
        if (c != '\\') {  // beyond ASCII, or a control character that the parser refuses
            decodable = false;
            continue;
        }
        if (at == body.size()) break;
        const char escaped = body[at++];
        switch (escaped) {
            case '"': case '\\': case '/': text += escaped; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                int code = 0;
                for (std::size_t i = 0; i < 4 && decodable; ++i) {
                    const int digit = at + i < body.size() ? hex_digit_value(body[at + i]) : -1;
                    if (digit < 0) decodable = false;
                    code = code * 16 + digit;
                }
                if (!decodable || code >= 0x80) {
                    decodable = false;
                    break;
                }
                text += static_cast<char>(code);
                at += 4;
                break;
            }
            default: decodable = false;
        }
    }
    return Decoded::unterminated;
}

}  // namespace

std::optional<std::size_t> placeholder_index(std::string_view value, std::size_t text_count) {
    if (!value.starts_with(placeholder_prefix)) return std::nullopt;
    // Comparing with the printed number accepts just the form take_long_strings writes: "7"
    // matches, "07" and "7x" do not.
    for (std::size_t index = 0; index < text_count; ++index)
        if (value.substr(placeholder_prefix.size()) == std::to_string(index)) return index;
    return std::nullopt;
}

std::optional<TakenStrings> take_long_strings(std::string_view body) {
    TakenStrings taken;
    std::size_t copied = 0;  // body up to here is in taken.body
    std::string text;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t quote = body.find('"', at);
        if (quote == std::string_view::npos) break;
        at = quote + 1;
        const std::size_t content = at;
        const Decoded decoded = decode_string(body, at, text);
        if (decoded == Decoded::unterminated) return std::nullopt;
        // The count is of raw bytes and includes the closing quote: 4095 bytes of content give
        // 4096 and stay, 4096 give 4097 and are taken.
        if (at - content <= long_string_length) continue;
        if (decoded == Decoded::left_to_parser) return std::nullopt;
        // The copy runs through the opening quote. The original closing quote is passed over when
        // copied moves to at, so one is added by hand.
        taken.body.append(body, copied, content - copied);
        taken.body += "\\u0001";  // the placeholder's first character, written as JSON must write it
        taken.body.append(placeholder_prefix.substr(1));
        taken.body += std::to_string(taken.texts.size());
        taken.body += '"';
        copied = at;
        taken.texts.push_back(std::move(text));
        text = std::string();
    }
    if (taken.texts.empty()) return std::nullopt;
    taken.body.append(body, copied);
    return taken;
}

}  // namespace vorn::lsp
