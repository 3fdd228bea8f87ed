#include "lex/scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "lex/char_classes.h"
#include "lex/keywords.h"
#include "output/diagnostics.h"
#include "output/listing.h"

namespace vorn {
namespace {

// The tokens of one character, whatever follows them.
constexpr std::array<TokenKind, 256> single_character_tokens = [] {
    std::array<TokenKind, 256> table{};
    using enum TokenKind;
    for (const auto& [c, kind] : {std::pair{'&', AMP}, {'(', LPAREN}, {')', RPAREN}, {'+', PLUS}, {',', COMMA},
                                  {'/', SLASH}, {'|', BAR}, {'~', TILDE}})
        table[static_cast<unsigned char>(c)] = kind;
    return table;
}();

}  // namespace

void Scanner::start(const platform::StoredText& program) {
    reader_ = platform::TextReader(program);
    start_reading();
}

void Scanner::start(std::string_view program) {
    reader_ = platform::TextReader(program);
    start_reading();
}

void Scanner::start(platform::TextHandOver& program) {
    reader_ = platform::TextReader(program);
    start_reading();
}

void Scanner::start_reading() {
    reader_.restart();
    if (keeping_piece_sizes_) {
        piece_sizes_.clear();
    } else {
        next_kept_size_ = piece_sizes_.data();
        kept_sizes_end_ = next_kept_size_ + piece_sizes_.size();
    }
    statement_start_ = no_statement;
    program_offset_ = 0;
    line_offset_ = 0;
    line_length_ = 0;
    shown_length_ = 0;
    line_goes_on_ = false;
    token_start_ = {};
    cursor_ = 0;
    source_line_number = 0;
    current = 0;
    column = 0;
    kind = TokenKind::NONE;
    forget_token_text();
    word = {};
}

bool Scanner::read_source_line() {
    // A piece is at most 255 characters and ends after a newline; a zero byte ends the line early.
    reader_.hold_from(statement_start_ == no_statement ? program_offset_ : statement_start_);
    const size_t kept_size = next_kept_size_ < kept_sizes_end_ ? *next_kept_size_++ : 0;
    const std::string_view piece = kept_size != 0 ? reader_.piece_of_size(program_offset_, kept_size)
                                                  : reader_.piece(program_offset_, line_capacity);
    if (piece.empty()) return false;
    const bool newline = piece.back() == '\n';
    piece_ = piece.data();
    line_offset_ = program_offset_;
    program_offset_ += piece.size();
    const size_t zero = kept_size != 0 ? program_offset_ : reader_.first_zero(line_offset_, program_offset_);
    if (keeping_piece_sizes_) piece_sizes_.push_back(zero < program_offset_ ? 0 : static_cast<uint8_t>(piece.size()));
    if (zero < program_offset_) {
        // The rest of a line cut by a zero byte is dropped, but the line as shown keeps its end.
        line_length_ = zero - line_offset_;
        std::memcpy(cut_line_.data(), piece.data(), line_length_);
        shown_length_ = line_length_;
        if (newline) cut_line_[shown_length_++] = '\n';
        line_ = cut_line_.data();
    } else {
        line_ = piece.data();
        line_length_ = shown_length_ = piece.size();
    }
    line_goes_on_ = !newline && reader_.goes_on_at(program_offset_);  // after the zero search, which needs the piece in view
    cursor_ = 0;
    ++source_line_number;
    if (echo) listing_.echo_source_line(source_line_number, current_line());
    return true;
}

void Scanner::advance_to_line(int32_t line_number) {
    while (source_line_number < line_number && read_source_line()) {}
}

void Scanner::move_to(const ScannerPlace& place) {
    advance_to_line(place.line_number);
    cursor_ = place.cursor;
    current = place.current;
    column = place.column;
    kind = place.kind;
}

void Scanner::echo_lines(int32_t count) {
    start_reading();
    echo = true;
    while (source_line_number < count && read_source_line()) {}
}

bool Scanner::next_line() {
    if (!read_source_line()) {
        // The cursor stays at the line's end, so each further next_char comes back here and the
        // end marker remains the look-ahead.
        current = end_marker;
        return false;
    }
    column = 0;
    return true;
}

bool Scanner::text_after_end_marker() {
    if (current != end_marker || cursor_ == 0 || line_[cursor_ - 1] != static_cast<char>(end_marker)) return false;
    // The rest of the program is read on while the current line stays where it is.
    reader_.hold_from(line_offset_);
    for (size_t at = line_offset_ + cursor_;;) {
        const std::string_view piece = reader_.piece(at, line_capacity);
        if (piece.empty()) return false;
        if (piece.find_first_not_of(" \t\r\n") != std::string_view::npos) return true;
        at += piece.size();
    }
}

void Scanner::pass_blanks() {
    for (;;) {
        if (current == ' ') {
            // the blanks that follow within the line at once (a TAB goes through next_char)
            const size_t end = blank_run_end(cursor_);
            column += static_cast<int32_t>(end - cursor_);
            cursor_ = end;
        } else if (current == ';') {
            // a comment, up to its newline
            do next_char();
            while (current != '\n' && current != end_marker);
            if (current == end_marker) return;
        } else if (current != '\n') {
            return;
        }
        next_char();
    }
}

size_t Scanner::blank_run_end(size_t at) const {
    // Eight bytes at a time where a word holds its first byte lowest: the first
    // byte that is no blank is then the word's lowest one that differs.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t blanks = 0x2020202020202020;
        for (; at + sizeof(uint64_t) <= line_length_; at += sizeof(uint64_t)) {
            uint64_t bytes;
            std::memcpy(&bytes, line_ + at, sizeof bytes);
            if (const uint64_t others = bytes ^ blanks) return at + static_cast<size_t>(std::countr_zero(others)) / 8;
        }
    }
    while (at < line_length_ && line_[at] == ' ') ++at;
    return at;
}

void Scanner::skip_line() {
    // The rest of a line longer than a piece is in the pieces that follow.
    while (line_goes_on_ && read_source_line()) {}
    cursor_ = line_length_;
    next_char();
}

void Scanner::next_token() {
    skip_blanks();
    forget_token_text();
    if (statement_start_ == no_statement) statement_start_ = line_offset_;
    // a report column stands one past the character it points at
    if (line_goes_on_) token_start_ = {column + 1, source_line_number, std::string_view(piece_, shown_length_)};
    else token_start_.cut_piece = {};
    switch (char_class(current)) {
    case LETTER: read_word(); break;
    case DIGIT: scan_number(false); break;
    case END: kind = TokenKind::END_OF_FILE; break;
    default:
        operator_text_[0] = static_cast<char>(current);
        text = {operator_text_, 1};
        if (const TokenKind single = single_character_tokens[current]; single != TokenKind::NONE) {
            kind = single;
            next_char();
        } else {
            scan_special();
        }
        break;
    }
}

void Scanner::read_word() {
    // The look-ahead, the word's first character, stands just before the cursor.
    // A keyword in lower case in a line that ends in its newline is found at once, and
    // nothing is read before it is found; every other word is read in full.
    if (word_byte(current) != kept_word_byte || !line_ends_in_newline()) return read_word_in_full();
    const size_t begin = cursor_ - 1;
    size_t end = cursor_;
    uint64_t hash = keyword_hash_step(keyword_hash_start, current);
    for (; word_byte(static_cast<unsigned char>(line_[end])) == kept_word_byte; ++end)
        hash = keyword_hash_step(hash, static_cast<unsigned char>(line_[end]));
    if (word_byte(static_cast<unsigned char>(line_[end])) != 0) return read_word_in_full();
    const std::string_view candidate{line_ + begin, end - begin};
    const TokenKind code = find_keyword(candidate, hash);
    if (code == TokenKind::NONE) return read_word_in_full();
    text = word = candidate;
    column += static_cast<int32_t>(end - cursor_);
    cursor_ = end;
    next_char();
    kind = code;
}

void Scanner::read_word_in_full() {
    // The look-ahead, the word's first character, stands just before the cursor;
    // the rest of the word within the line is taken at once.
    const size_t begin = cursor_ - 1;
    size_t end = cursor_;
    uint8_t bytes_seen = word_byte(current);
    uint64_t hash = keyword_hash_step(keyword_hash_start, current);
    for (; end < line_length_; ++end) {
        const auto c = static_cast<unsigned char>(line_[end]);
        const uint8_t byte = word_byte(c);
        if (byte == 0) break;
        bytes_seen |= byte;
        hash = keyword_hash_step(hash, c);
    }
    column += static_cast<int32_t>(end - cursor_);
    cursor_ = end;
    // A word that ends within its line is shown there; one that reaches the end
    // of a piece goes on in the next one.
    const bool within_line = end < line_length_;
    if (within_line) {
        text = {line_ + begin, end - begin};
        next_char();
    } else {
        read_word_across_pieces(begin);
    }
    if (within_line && !(bytes_seen & upper_case_letter)) {
        word = text;
    } else {
        lowercase_word();
        hash = keyword_hash(word);
    }
    if (const TokenKind code = find_keyword(word, hash); code != TokenKind::NONE) {
        kind = code;
        return;
    }
    if (label_reference_mode) {
        const auto label = std::find(label_names.begin(), label_names.end(), word);
        if (label != label_names.end()) {
            kind = TokenKind::LABEL_REF;
            found_label = static_cast<int32_t>(label - label_names.begin());
            if (label_uses)
                label_uses->push_back({found_label, source_line_number, static_cast<int32_t>(begin),
                                       static_cast<int32_t>(begin + text.size())});
            return;
        }
    } else if (current == ':') {
        if (within_line) {
            text = {text.data(), text.size() + 1};  // the colon is the look-ahead, right after the word
        } else {
            text_buffer_.push_back(':');
            text = text_buffer_;
        }
        next_char();
        kind = TokenKind::LABEL_DEF;
        return;
    }
    report_error_at_token(Message::INVALID_IDENTIFIER);
}

void Scanner::read_word_across_pieces(size_t begin) {
    text_buffer_.assign(line_ + begin, cursor_ - begin);
    next_char();
    while (word_byte(current) != 0) {
        text_buffer_.push_back(static_cast<char>(current));
        next_char();
    }
    text = text_buffer_;
}

void Scanner::lowercase_word() {
    word_buffer_.resize(text.size());
    std::transform(text.begin(), text.end(), word_buffer_.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    });
    word = word_buffer_;
}

void Scanner::scan_special() {
    auto take = [&](TokenKind token_kind) {
        kind = token_kind;
        next_char();
    };
    auto take_second = [&](TokenKind token_kind) {  // a two-character operator
        operator_text_[1] = static_cast<char>(current);
        text = {operator_text_, 2};
        take(token_kind);
    };
    switch (current) {
    case '!':
        next_char();
        if (current == '=') {
            take_second(TokenKind::NE);
        } else {
            report_error(Message::INVALID_IDENTIFIER);
            kind = TokenKind::ERROR;
        }
        return;
    case '"': read_string(); return;
    case '-': scan_minus(); return;
    case '.': scan_number(true); return;
    case '<':
        next_char();
        if (current == '=') take_second(TokenKind::LE);
        else kind = TokenKind::LT;
        return;
    case '>':
        next_char();
        if (current == '=') take_second(TokenKind::GE);
        else kind = TokenKind::GT;
        return;
    case '=':
        take(TokenKind::EQUAL);
        if (current == '=') take_second(TokenKind::EQ);
        else if (current == '>') take_second(TokenKind::GE);
        else if (current == '<') take_second(TokenKind::LE);
        return;
    default:
        report_error(Message::INVALID_IDENTIFIER);
        kind = TokenKind::ERROR;
        next_char();
        return;
    }
}

void Scanner::scan_minus() {
    next_char();
    if (char_class(current) == DIGIT || current == '.') {
        scan_number(false);
        if (hex) {  // no minus sign before a hexadecimal number, even one already refused
            report_error(Message::INVALID_HEX_VALUE);
            kind = TokenKind::ERROR;
        } else {
            value = -value;
        }
    } else if (current == ' ') {
        report_error(Message::INVALID_EXPRESSION);
        kind = TokenKind::ERROR;
    } else {
        kind = TokenKind::MINUS;
    }
}

void Scanner::read_string() {
    next_char();
    text_buffer_.clear();
    while (current != '"') {
        if (current == '\n' || current == end_marker) {
            text = text_buffer_;
            report_error(Message::SYNTAX_ERROR);
            kind = TokenKind::ERROR;
            return;
        }
        text_buffer_.push_back(static_cast<char>(current));
        next_char();
    }
    text = text_buffer_;
    kind = TokenKind::STRING;
    next_char();
}

SourcePosition Scanner::current_position() const { return position_at(column); }

SourcePosition Scanner::token_position() const {
    // A token that runs (or ends) at the end of a piece cut from a longer line is
    // shown where it starts, in that piece.
    if (!token_start_.cut_piece.empty() && token_start_.line_number != source_line_number)
        return {token_start_.column, token_start_.cut_piece, token_start_.line_number};
    return position_at(column - (static_cast<int32_t>(text.size() + number_length_) - 1));
}

void Scanner::report_error(Message message, std::optional<AcceptedRange> accepted) {
    diagnostics_.report_error(message, current_position(), accepted);
    if (!diagnostics_.silent) forget_token_text();
}

void Scanner::report_error_at_token(Message message, std::optional<AcceptedRange> accepted) {
    kind = TokenKind::ERROR;
    diagnostics_.report_error(message, token_position(), accepted);
    if (!diagnostics_.silent) forget_token_text();
}

void Scanner::report_error_shown_at(Message message, SourcePosition shown_at) {
    diagnostics_.report_error_shown_at(message, current_position(), shown_at);
    if (!diagnostics_.silent) forget_token_text();
}

void Scanner::report_warning(Message message) { diagnostics_.report_warning(message, current_position()); }

void Scanner::report_warning_at_token(Message message) { diagnostics_.report_warning(message, token_position()); }

}  // namespace vorn
