// The text passes read the program in pieces, as the controller's tools always
// have: a piece ends after a line end or after 255 characters, and each piece is
// handled as a line of its own. Also the small text helpers the passes share.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::prep {

inline constexpr std::size_t piece_length = 255;

// How large the prepared program may grow through the passes, far beyond any
// real program: include files, #define values, macro bodies and flattening each
// lengthen the text, and text that multiplies itself would otherwise grow until
// memory runs out. The line whose expansion passes it ends the run with a fatal
// stop (FatalStop::beyond_size_limit).
inline constexpr std::size_t max_prepared_size = std::size_t{256} << 20;

// Cuts a text into pieces, front to back.
class PieceReader {
public:
    explicit PieceReader(std::string_view text) : text_(text) {}

    // The next piece, or false at the end of the text. Every pass calls it for
    // every line, so it lives here to be inlined.
    bool next(std::string_view& piece) {
        if (position_ >= text_.size()) return false;
        std::size_t length = std::min(piece_length, text_.size() - position_);
        const char* start = text_.data() + position_;
        if (const void* line_end = std::memchr(start, '\n', length))
            length = static_cast<std::size_t>(static_cast<const char*>(line_end) - start) + 1;
        piece = std::string_view(start, length);
        position_ += length;
        return true;
    }

    // Offset of the first character not yet read.
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Reads a text in pieces as PieceReader does, except that the pieces of a
// physical line from the one holding its first character other than a blank
// (space, TAB) to the one holding its last come as one text: cut apart, a
// comment, a name, a number or an expression would mean something else than
// the line says. Blank pieces in front of or behind them stay pieces of their
// own, as the language reads them. The pieces of such a text are all of 255
// characters but the last, so its byte n lies in its piece n / 255.
class JoinedPieceReader {
public:
    explicit JoinedPieceReader(std::string_view text) : text_(text) {}

    bool next(std::string_view& text) {
        PieceReader piece_reader(std::string_view(text_.data() + position_, text_.size() - position_));
        if (!piece_reader.next(text)) return false;
        pieces_ = 1;
        if (text.size() == piece_length && text.back() != '\n' && position_ + text.size() < text_.size() &&
            !only_blanks(text))
            join_line(text);
        position_ += text.size();
        return true;
    }

    // Offset of the first character not yet read.
    std::size_t position() const { return position_; }
    // How many pieces the last text holds.
    std::size_t pieces() const { return pieces_; }

private:
    static bool only_blanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

    // Extends the first piece of a cut line up to the end of the piece that holds the line's last non-blank.
    void join_line(std::string_view& text);

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t pieces_ = 0;
};

// A set of characters, such as the delimiters of a token; every other byte,
// NUL included, belongs to tokens.
class CharacterSet {
public:
    constexpr explicit CharacterSet(std::string_view characters) {
        for (char c : characters) member_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator()(char c) const { return member_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> member_{};
};

// Takes the next token at or after `position`: skips delimiters, takes the
// longest run of other characters and consumes the one delimiter after it.
// Nothing when only delimiters remain (position is then the end of the text).
std::optional<std::string_view> take_token(std::string_view text, std::size_t& position,
                                           const CharacterSet& delimiters);

// How many spaces the text begins with: the indentation of most lines, passed
// eight bytes at a time where a word holds its first byte lowest (the first
// byte that is no space is then the word's lowest one that differs).
[[gnu::always_inline]] inline std::size_t leading_spaces(std::string_view text) {
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t spaces = 0x2020202020202020;
        for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t bytes;
            std::memcpy(&bytes, text.data() + at, sizeof bytes);
            if (const std::uint64_t others = bytes ^ spaces)
                return at + static_cast<std::size_t>(std::countr_zero(others)) / 8;
        }
    }
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void append_lower(std::string& out, std::string_view text);

// Where `lower_word` (written in lower case) first stands in text, in any case; npos if nowhere.
std::size_t find_ignoring_case(std::string_view text, std::string_view lower_word);

inline bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The bytes [first, last) of a piece that hold its statement: from its first byte
// that is not a blank or TAB to its last that is not a blank, TAB or line end.
std::pair<int32_t, int32_t> statement_span(std::string_view piece);

// The piece as a log line: a piece cut at 255 characters gets the line end it lacks.
std::string as_line(std::string_view piece);

}  // namespace vorn::prep
