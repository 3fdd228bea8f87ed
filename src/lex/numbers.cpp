// Numeric literals, numeric arguments and the small expectations "(" and "=".
#include <algorithm>
#include <cmath>

#include "lex/char_classes.h"
#include "lex/powers_of_ten.h"
#include "lex/scanner.h"
#include "output/diagnostics.h"

namespace vorn {
namespace {

constexpr int max_digits = 20;
constexpr int max_decimal_scale = 37;
constexpr double largest_number = 2147483647.0;

// A number's scale plus its integer digits lies within +-max_decimal_scale, and
// its digits (integer, fraction and exponent) number max_digits at most. The
// lowest scale has max_digits - 2 integer digits and a two-digit negative
// exponent; the highest has no integer digit (".0e38").
static_assert(lowest_power_of_ten <= -(max_decimal_scale + max_digits - 2) && max_decimal_scale + max_digits - 2 <= 99);
static_assert(highest_power_of_ten >= max_decimal_scale);

// The caller has already found `c` to be a hexadecimal digit; nothing is checked here.
int hex_digit_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace


// The accepted range in terms of the number as written, for the error report: the kind's limits
// divided by the scale and narrowed to low and high. Q16_16_VALUE with a scale of 65536 gives
// -1024 to 1024. With an unknown kind or a scale not above 0, low and high stand as given.
ArgumentRange written_argument_range(ArgumentKind kind, double scale, double low, double high) {
    if (kind == ArgumentKind::VOLTAGE) return {lowest_volts, highest_volts};
    ArgumentRange range{-INFINITY, INFINITY};
    if (!argument_range(kind, range) || scale <= 0) return {low, high};
    return {std::max(low, range.low / scale), std::min(high, range.high / scale)};
}

// Appends a run of digits to `target`, which may already hold some: after "12" a fraction "5"
// makes 125, and the caller's scale puts the point back. digit_count_ runs on over the integer,
// fraction and exponent. A failure shows only as TokenKind::ERROR in `kind`.
void Scanner::read_digit_run(double& target, Message message, bool hexadecimal) {
    if (!hexadecimal && current == '.') {
        // A run that starts at "." reads as the single digit 0: "-.5" is -0.5.
        target = 0;
        // The 0 counts as a digit and "." stays the look-ahead for the fraction. In ".5" read this
        // way the counts are 1 and then 2, so a shift of -1 turns 5 into 0.5.
        ++digit_count_;
        ++number_length_;
        return;
    }
    auto is_digit = [&](unsigned char c) { return hexadecimal ? hex_class(c) == HEXDIGIT : char_class(c) == DIGIT; };
    if (!is_digit(current)) {
        report_error(message);
        kind = TokenKind::ERROR;
        return;
    }
    while (is_digit(current)) {
        // The look-ahead, a digit, stands just before the cursor; the digits
        // after it within the line are taken at once, and a run cut at the end
        // of a piece goes on in the next one.
        size_t end = cursor_;
        while (end < line_length_ && is_digit(static_cast<unsigned char>(line_[end]))) ++end;
        for (size_t at = cursor_ - 1; at < end; ++at) {
            const auto digit = static_cast<unsigned char>(line_[at]);
            // Digits past the limit are passed over but not added, so the number is read to its
            // end before the error is reported.
            if (++digit_count_ > max_digits) too_many_digits_ = true;
            else target = hexadecimal ? target * 16 + hex_digit_value(digit) : target * 10 + (digit - '0');
        }
        number_length_ += end - cursor_ + 1;
        column += static_cast<int32_t>(end - cursor_);
        cursor_ = end;
        next_char();
    }
}

// The short way for a number such as 12 or 12.5, with its first digit as the look-ahead. False
// means nothing in the scanner has changed, so the number can still be read in full from the same
// place. True means it is dealt with, even if it was out of range and `kind` is ERROR.
bool Scanner::scan_plain_decimal() {
    // The newline stops the digit loops below, which do not check the line's length, and shows
    // that the number is not cut at the end of a piece.
    if (!line_ends_in_newline()) return false;
    auto is_decimal = [&](size_t at) { return char_class(static_cast<unsigned char>(line_[at])) == DIGIT; };
    // The look-ahead, the first digit, stands just before the cursor.
    const size_t first = cursor_ - 1;
    size_t end = cursor_;
    double mantissa = current - '0';
    for (; is_decimal(end); ++end) mantissa = mantissa * 10 + (line_[end] - '0');
    const size_t integer_digits = end - first;
    size_t digits = integer_digits;
    if (line_[end] == '.') {
        const size_t fraction = end + 1;
        if (!is_decimal(fraction)) return false;
        for (end = fraction; is_decimal(end); ++end) mantissa = mantissa * 10 + (line_[end] - '0');
        digits += end - fraction;
    } else if (line_[end] == 'x' || line_[end] == 'X') {
        return false;
    }
    if (line_[end] == 'e' || line_[end] == 'E' || digits > static_cast<size_t>(max_digits)) return false;
    // Without an exponent, max_digits digits never pass the highest or lowest scale.
    static_assert(max_digits <= max_decimal_scale);
    // For 12.5 the mantissa is 125 with 2 integer digits of 3, so it is multiplied by ten to the
    // power -1.
    if (digits != integer_digits)
        mantissa *= power_of_ten(static_cast<int>(integer_digits) - static_cast<int>(digits));
    // The scanner's state changes only from here on, when no return of false is left.
    number_length_ = end - first;
    column += static_cast<int32_t>(end - cursor_);
    cursor_ = end;
    next_char();
    hex = false;
    if (mantissa > largest_number) {
        report_error(Message::NUMBER_OUT_OF_RANGE);
        kind = TokenKind::ERROR;
        return true;
    }
    value = mantissa;
    kind = TokenKind::NUMBER;
    return true;
}

void Scanner::scan_number_in_full(bool starts_with_point) {
    digit_count_ = 0;
    too_many_digits_ = false;
    // An ERROR left from before would look like a failure of the first digit run.
    kind = TokenKind::NONE;
    double mantissa = 0, exponent = 0;
    bool negative_exponent = false;
    hex = false;
    int integer_digits = 0, fraction_shift = 0;

    if (!starts_with_point) {
        read_digit_run(mantissa, Message::INVALID_NUMBER, false);
        if (kind == TokenKind::ERROR) return;
        integer_digits = digit_count_;
    }
    if (current == '.') {
        next_char();
        ++number_length_;
        read_digit_run(mantissa, Message::INVALID_FRACTION, false);
        if (kind == TokenKind::ERROR) return;
        // Minus the number of fraction digits: "12.50" gives 2 - 4 = -2, which makes 1250 into
        // 12.5.
        fraction_shift = integer_digits - digit_count_;
    } else if (current == 'x' || current == 'X') {
        hex = true;
        next_char();
        ++number_length_;
        read_digit_run(mantissa, Message::INVALID_NUMBER, true);
        if (kind == TokenKind::ERROR) return;
    }
    // In a hexadecimal number E is a digit, already taken by the run.
    if (!hex && (current == 'E' || current == 'e')) {
        ++number_length_;
        next_char();
        if (current == '+' || current == '-') {
            negative_exponent = current == '-';
            ++number_length_;
            next_char();
        }
        read_digit_run(exponent, Message::INVALID_NUMBER, false);
        if (kind == TokenKind::ERROR) return;
        if (negative_exponent) exponent = -exponent;
    }
    if (too_many_digits_) {
        report_error(Message::TOO_MANY_DIGITS);
        kind = TokenKind::ERROR;
        return;
    }
    if (!hex) {
        double scale = fraction_shift + std::trunc(exponent);
        // Checked before the power is looked up, which keeps the scale within the table. "1.5e3"
        // has mantissa 15, shift -1 and scale 2; 2 + 1 is within the limit, and the value is 1500.
        if (scale + integer_digits < -max_decimal_scale || scale + integer_digits > max_decimal_scale) {
            report_error(Message::INVALID_EXPONENT);
            kind = TokenKind::ERROR;
            return;
        }
        if (scale != 0) mantissa *= power_of_ten(static_cast<int>(scale));
    } else if (mantissa >= 2147483648.0 && mantissa <= 4294967295.0) {
        // 0xFFFFFFFF becomes -1, and 0x80000001 becomes -2147483647, the lowest value the check
        // below accepts.
        mantissa -= 4294967296.0;  // the 32-bit pattern read as a signed number
    }
    if (mantissa < -largest_number || mantissa > largest_number) {
        report_error(Message::NUMBER_OUT_OF_RANGE);
        kind = TokenKind::ERROR;
        return;
    }
    value = mantissa;
    kind = TokenKind::NUMBER;
}

// Only volts are converted: 5 gives 16384 and -5 gives 49152. The scale, low and high serve only
// the range named in the error. A value out of range is still returned, so the caller must look at
// `kind`.
double Scanner::numeric_argument(ArgumentKind argument_kind, double argument, double scale, double low,
                                 double high) {
    ArgumentRange range;
    if (!argument_range(argument_kind, range)) {
        diagnostics_.note_internal_error("ERROR: VORN Compiler Error 1!\n");
        kind = TokenKind::ERROR;
        return 0;
    }
    const double result = argument_kind == ArgumentKind::VOLTAGE ? volts_to_code(argument) : argument;
    if (result < range.low || result > range.high) {
        std::optional<AcceptedRange> accepted;
        // Without a positive scale the limits cannot be turned back into written numbers, so the
        // report names no range, except for volts, which need no scale.
        if (argument_kind == ArgumentKind::VOLTAGE || scale > 0) {
            const ArgumentRange written = written_argument_range(argument_kind, scale, low, high);
            accepted = AcceptedRange{written.low, written.high};
        }
        report_error(Message::NUMBER_OUT_OF_RANGE, accepted);
        kind = TokenKind::ERROR;
    }
    return result;
}

// Reads one token, which stays the current one whether it fits or not. The end of the file is
// tested first to get its own message.
bool Scanner::expect_token(TokenKind wanted_kind, Message message) {
    next_token();
    if (kind == TokenKind::END_OF_FILE) report_error_at_token(Message::UNEXPECTED_END_OF_FILE);
    else if (kind != wanted_kind) report_error_at_token(message);
    else return true;
    return false;
}

bool Scanner::expect_lparen() { return expect_token(TokenKind::LPAREN, Message::MISSING_LPAREN); }

bool Scanner::expect_equal() { return expect_token(TokenKind::EQUAL, Message::INVALID_ASSIGNMENT); }

}  // namespace vorn
