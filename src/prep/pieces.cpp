#include "prep/pieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorn::prep {

std::optional<std::string_view> take_token(std::string_view text, std::size_t& position,
                                           const CharacterSet& delimiters) {
    while (position < text.size() && delimiters(text[position])) ++position;
    if (position >= text.size()) return std::nullopt;
    std::size_t start = position;
    while (position < text.size() && !delimiters(text[position])) ++position;
    // A view into `text`, not a copy: the macro pass subtracts data pointers to find an argument's
    // column in its call.
    std::string_view token = text.substr(start, position - start);
    if (position < text.size()) ++position;
    return token;
}

namespace {

// The eight bytes of a word lower-cased at once: each of "A" to "Z" gains
// 0x20, every other byte stays. No byte's sum carries into the next one.
constexpr std::uint64_t lower_word(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t high_bits = 0x80 * ones;
    const std::uint64_t low_bits = bytes & ~high_bits;
    const std::uint64_t from_a = low_bits + (0x80 - 'A') * ones;      // high bit: at least "A"
    const std::uint64_t beyond_z = low_bits + (0x80 - 'Z' - 1) * ones;  // high bit: beyond "Z"
    const std::uint64_t capitals = from_a & ~beyond_z & ~bytes & high_bits;
    return bytes | capitals >> 2;
}

}  // namespace

void append_lower(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out += text;  // cheaper than growing by filled bytes
    char* const lowered = out.data() + start;
    // A word at a time: most pieces are short, so that a loop over single
    // bytes, even one the compiler widens, would spend most of its time on the
    // last. The last word may overlap the one before, lowered already.
    constexpr std::size_t word_size = sizeof(std::uint64_t);
    if (text.size() < word_size) {
        for (std::size_t i = 0; i < text.size(); ++i) lowered[i] = to_lower(lowered[i]);
        return;
    }
    const auto lower_at = [lowered](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, lowered + at, word_size);
        word = lower_word(word);
        std::memcpy(lowered + at, &word, word_size);
    };
    for (std::size_t at = 0; at + word_size < text.size(); at += word_size) lower_at(at);
    lower_at(text.size() - word_size);
}

std::size_t find_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (lower_word.empty() || text.size() < lower_word.size()) return std::string_view::npos;
    const char first = lower_word[0];
    const bool first_is_letter = first >= 'a' && first <= 'z';
    // Cannot wrap, thanks to the length check above; it also keeps text[at + i] within the text.
    const std::size_t last_start = text.size() - lower_word.size();
    for (std::size_t at = 0; at <= last_start; ++at) {
        if (!first_is_letter) {  // only the byte itself matches: let the library find it
            const void* found = std::memchr(text.data() + at, first, last_start + 1 - at);
            if (!found) return std::string_view::npos;
            at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        } else if (to_lower(text[at]) != first) {
            continue;
        }
        std::size_t i = 1;
        while (i < lower_word.size() && to_lower(text[at + i]) == lower_word[i]) ++i;
        if (i == lower_word.size()) return at;
    }
    return std::string_view::npos;
}

std::pair<int32_t, int32_t> statement_span(std::string_view piece) {
    std::size_t first = 0, last = piece.size();
    while (first < last && (piece[first] == ' ' || piece[first] == '\t')) ++first;
    while (last > first && (piece[last - 1] == ' ' || piece[last - 1] == '\t' || piece[last - 1] == '\n')) --last;
    // For a piece of blanks both ends meet: "  \n" gives {2, 2}, an empty range.
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

std::string as_line(std::string_view piece) {
    std::string line(piece);
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

void JoinedPieceReader::join_line(std::string_view& text) {
    const std::string_view rest = text_.substr(position_);
    const char* const newline = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
    const std::size_t line_end = newline ? static_cast<std::size_t>(newline - rest.data()) : rest.size();
    const std::size_t last = rest.substr(0, line_end).find_last_not_of(" \t");  // in the first piece at least
    pieces_ = last / piece_length + 1;
    const std::size_t end = pieces_ * piece_length;
    // The last piece holds the line end unless it stops 255 characters short of it.
    text = rest.substr(0, end <= line_end ? end : std::min(line_end + 1, rest.size()));
}

}  // namespace vorn::prep
