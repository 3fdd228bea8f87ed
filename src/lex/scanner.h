// The character reader and token scanner shared by both compiler passes.
// Statements are not tied to lines: blanks and newlines only separate tokens;
// lines matter for error recovery and for the listing.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lex/argument_kinds.h"
#include "lex/char_classes.h"

#include "lex/token_kinds.h"
#include "output/accepted_range.h"
#include "output/messages.h"
#include "output/source_position.h"
#include "platform/text_reader.h"

namespace vorn {

class Diagnostics;
class Listing;

// A word read as a reference to a program label: where it stands in its line.
struct LabelUse {
    int32_t label = 0;        // its place in label_names
    int32_t line_number = 0;  // in the prepared program
    int32_t begin = 0;        // byte range in that line
    int32_t end = 0;
};

// The numbers, as written in the source, that pass an argument of the kind read
// after the caller required [low, high] of the written number and multiplied it
// by `scale`: volts for VOLTAGE, else the kind's range over the scale within [low, high].
ArgumentRange written_argument_range(ArgumentKind kind, double scale = 1, double low = -INFINITY,
                                     double high = INFINITY);

// Where the scanner stands in the program: line, look-ahead and last token kind.
struct ScannerPlace {
    int32_t line_number = 0;
    uint16_t cursor = 0;  // in the line; at most one past its 255 characters
    unsigned char current = 0;
    int32_t column = 0;
    TokenKind kind = TokenKind::NONE;
};

class Scanner {
public:
    static constexpr size_t line_capacity = 255;

    Scanner(Listing& listing, Diagnostics& diagnostics) : listing_(listing), diagnostics_(diagnostics) {}
    Scanner(const Scanner&) = delete;  // its line may stand in its own buffer
    Scanner& operator=(const Scanner&) = delete;

    // Starts a pass over the prepared program: an empty line, so that the first
    // next_char loads line 1; line numbers restart. The program is read in
    // pieces, from its file where it stands in one; the second form reads a
    // text in memory, the third the text passes' text as they make it (read
    // once: a pass that reads again, the echo of an early end, starts on the
    // stored text).
    void start(const platform::StoredText& program);
    void start(std::string_view program);
    void start(platform::TextHandOver& program);

    // Set before a pass reads its first line. While on, each piece read is
    // kept its size (a pass starts keeping anew); while off, a pass over the
    // program the keeping pass read takes each kept piece at its size, without
    // searching it for its newline or a zero byte again.
    void keep_piece_sizes(bool keep) {
        keeping_piece_sizes_ = keep;
        if (keep) piece_sizes_.clear();
        next_kept_size_ = kept_sizes_end_ = nullptr;
    }

    // A statement begins: the lines before the current one are needed no more.
    // From its first token on, every line read stays where it is until the
    // next statement begins, so that a place read earlier in the statement
    // still shows its line.
    void begin_statement() { statement_start_ = no_statement; }

    // Moves the look-ahead on by one character, TABs read as blanks.
    void next_char() {
        if (cursor_ >= line_length_ && !next_line()) return;
        unsigned char c = static_cast<unsigned char>(line_[cursor_++]);
        if (c == '\t') {
            current = ' ';
            column += 8 - column % 8;
        } else {
            current = c;
            ++column;
        }
    }
    // Passes over blanks, line ends and comments up to the next token's first character.
    void skip_blanks() {
        if (current == ' ' && cursor_ < line_length_ && !between_tokens(static_cast<unsigned char>(line_[cursor_]))) {
            // the one blank between two tokens of a line, as next_char passes it
            current = static_cast<unsigned char>(line_[cursor_++]);
            ++column;
        } else if (current == ' ' || current == '\n' || current == ';') {
            pass_blanks();
        }
    }
    void next_token();
    // Passes over the rest of the line (also the further pieces of a line longer than 255 characters).
    void skip_line();
    bool read_source_line();

    ScannerPlace place() const { return {source_line_number, static_cast<uint16_t>(cursor_), current, column, kind}; }
    // Whether the look-ahead is the newline that ends the line read: the place
    // is then that line's end, whatever the line holds.
    bool at_line_end() const { return current == '\n' && cursor_ == line_end(); }
    // The cursor at the end of the line read.
    size_t line_end() const { return line_length_; }
    // Reads (and echoes) the lines up to `line_number` of this pass as the
    // characters in between would have.
    void advance_to_line(int32_t line_number);
    // Moves on to a place further on in this pass, reading (and echoing) the lines
    // up to its line as the characters in between would have.
    void move_to(const ScannerPlace& place);

    // Starts the pass over and echoes its first `count` lines into the
    // listing, as a pass that read them with echo on would have.
    void echo_lines(int32_t count);

    // Numbers (numbers.cpp).
    // Reads a number token; `hex` says whether it was written in hexadecimal, even
    // when it was refused.
    void scan_number(bool starts_with_point) {
        if (char_class(current) != DIGIT || !scan_plain_decimal()) scan_number_in_full(starts_with_point);
    }
    // `argument` converted as the kind says; out of the kind's range: message 9
    // at the current position and the token kind ERROR. `scale` is what the
    // written number was multiplied by before, [low, high] what the caller
    // already required of the written number.
    double numeric_argument(ArgumentKind kind, double argument, double scale = 1, double low = -INFINITY,
                            double high = INFINITY);
    bool expect_lparen();
    bool expect_equal();

    // Reports. At the current position: the caret stands under the character
    // before the look-ahead; at the token: under the token's first character.
    // The _at_token error forms set the token kind to ERROR. `accepted`: the
    // range the refused number had to lie in, which the report carries.
    void report_error(Message message, std::optional<AcceptedRange> accepted = std::nullopt);
    void report_error_at_token(Message message, std::optional<AcceptedRange> accepted = std::nullopt);
    // At the current position in the listing and the log, shown to the reports'
    // reader at `shown_at`, a place read earlier in the current line.
    void report_error_shown_at(Message message, SourcePosition shown_at);
    void report_warning(Message message);
    void report_warning_at_token(Message message);
    // Forgets the token's text, as a report does: a later report at the token
    // then stands at the look-ahead.
    void forget_token_text() {
        text = {};
        number_length_ = 0;
    }
    SourcePosition current_position() const;
    SourcePosition token_position() const;
    // A position in the current line.
    SourcePosition position_at(int32_t at_column) const { return {at_column, current_line(), source_line_number}; }

    // The source line as read (up to a zero byte), its newline included.
    std::string_view current_line() const { return std::string_view(line_, shown_length_); }

    // Whether the look-ahead is an end marker written in the program with
    // anything but blanks after it: the program is cut there.
    bool text_after_end_marker();

    unsigned char current = 0;  // the look-ahead character; 127 once the input is exhausted
    int32_t column = 0;         // its column, from 1, TABs expanded to multiples of 8
    TokenKind kind = TokenKind::NONE;
    // The token's text as written (of a string its characters, TABs read as
    // blanks); of a number only the sign or point it starts with: its own
    // characters are counted, not copied (the count places the reports at the
    // token). It stands in the line where it can, else in the scanner's own
    // buffer: valid until the next token is read.
    std::string_view text;
    std::string_view word;      // the last word read, lowercased; valid as long as text
    double value = 0;           // value of the last NUMBER token
    bool hex = false;           // the last number was written in hexadecimal
    bool label_reference_mode = false;
    std::vector<std::string> label_names;  // lower case: the program labels pass 1 found, in table order
    int32_t found_label = -1;              // the label a LABEL_REF names: its place in label_names
    std::vector<LabelUse>* label_uses = nullptr;  // gets every label reference read, when someone keeps them
    int32_t source_line_number = 0;
    bool echo = true;  // each line read is echoed into the listing

private:
    void start_reading();
    // Whether the line read ends in its newline: a run of word bytes, digits or
    // blanks from within the line then ends within it, and the byte after it can be read.
    bool line_ends_in_newline() const { return line_length_ > 0 && line_[line_length_ - 1] == '\n'; }
    bool next_line();  // false at the end of the program, with the end marker as look-ahead
    void pass_blanks();
    size_t blank_run_end(size_t at) const;  // the end of the blanks from `at` on within the line
    void read_word();
    void read_word_in_full();  // any word: a label, one with capitals, one going on into the next piece
    // The rest of a word that goes on past the end of its piece; the lowercased copy of a word.
    void read_word_across_pieces(size_t begin);
    void lowercase_word();
    // Any other token: operators that a second character may extend, strings,
    // numbers after "-" or ".", and the refused characters.
    void scan_special();
    // A "-", a negative number, or a string from its opening quote on; kept out
    // of scan_special (noinline), whose other operators then take none of their set-up.
    [[gnu::noinline]] void scan_minus();
    [[gnu::noinline]] void read_string();
    void read_digit_run(double& target, Message message, bool hexadecimal);
    // At a digit: reads at once a decimal number of integer digits and an optional
    // fraction in a line that ends in its newline, before no exponent, as the
    // digit runs would; false, with nothing read, for any other number.
    bool scan_plain_decimal();
    void scan_number_in_full(bool starts_with_point);
    // Reads a token that must be of the wanted kind; reports the message at it otherwise.
    bool expect_token(TokenKind wanted_kind, Message message);

    Listing& listing_;
    Diagnostics& diagnostics_;
    platform::TextReader reader_;
    size_t program_offset_ = 0;
    size_t line_offset_ = 0;  // where the current line starts in the program
    // Where the lines the current statement holds begin, from its first token's on.
    static constexpr size_t no_statement = SIZE_MAX;
    size_t statement_start_ = no_statement;
    // The current line: where the reader shows it (piece_), or in cut_line_ when a zero byte cuts it.
    const char* line_ = nullptr;
    const char* piece_ = nullptr;
    std::array<char, line_capacity + 1> cut_line_{};
    size_t line_length_ = 0;   // the characters the scanner reads
    size_t shown_length_ = 0;  // the line as echoed and reported: a line cut by a zero byte keeps its line end
    bool line_goes_on_ = false;  // the line read is a piece cut at 255 characters of a longer one
    // The size of each piece of the program in turn, 0 for one that holds a zero byte.
    std::vector<uint8_t> piece_sizes_;
    bool keeping_piece_sizes_ = false;
    // Of a pass that takes the kept sizes: the next piece's, and the end of them.
    const uint8_t* next_kept_size_ = nullptr;
    const uint8_t* kept_sizes_end_ = nullptr;
    // Where the current token began, kept where that is a piece cut from a
    // longer line: a report at any other token stands in the current line.
    struct TokenStart {
        int32_t column = 0;
        int32_t line_number = 0;
        std::string_view cut_piece;  // its line when that is a piece cut from a longer one, else empty
    } token_start_;
    size_t cursor_ = 0;

    // Where a token's text or lowercased word stands when it cannot be shown in its line.
    std::string text_buffer_;
    std::string word_buffer_;
    char operator_text_[2] = {};

    // Working state of one number scan.
    size_t number_length_ = 0;  // its characters so far: with text, what a report at the token counts back
    int digit_count_ = 0;
    bool too_many_digits_ = false;
};

}  // namespace vorn
