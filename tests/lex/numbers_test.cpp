#include <gtest/gtest.h>

#include "lex/char_classes.h"
#include "lex/powers_of_ten.h"
#include "lex/scanner_harness.h"
#include "stmt/controller_float.h"
#include "stmt/statement_cases.h"

namespace vorn {
namespace {

using testing::expect_errors;
using testing::expect_instructions;
using testing::PreparedCase;
using testing::ScannerHarness;
using enum TokenKind;

struct NumberCase {
    const char* text;
    TokenKind kind;     // of the first token
    double value;       // when NUMBER
    const char* error;  // the report, when ERROR
};

TEST(Numbers, ScansDecimalHexadecimalAndNegativeForms) {
    const NumberCase cases[] = {
        {"1.5", NUMBER, 1.5, ""},
        {".5", NUMBER, 0.5, ""},
        {"0.5", NUMBER, 0.5, ""},
        {"-.5", NUMBER, -0.5, ""},
        {"-2.25", NUMBER, -2.25, ""},
        {"1e3", NUMBER, 1000, ""},
        {"25E-1", NUMBER, 2.5, ""},
        {"0.000001", NUMBER, 0.000001, ""},
        {"0x7FFFFFFF", NUMBER, 2147483647, ""},
        {"0xFFFFFFFF", NUMBER, -1, ""},
        {"0X1f", NUMBER, 31, ""},
        {"10x1F", NUMBER, 2591, ""},
        {"2147483647", NUMBER, 2147483647, ""},
        {"-2147483647", NUMBER, -2147483647, ""},
        {"5. ", ERROR, 0, "***ERROR: Invalid fraction."},
        {"123456789012345678e-55", NUMBER, 1.23456789012345678e-38, ""},  // the lowest scale
        {".0e38", NUMBER, 0, ""},                                         // the highest
        {"1e38", ERROR, 0, "***ERROR: Invalid exponent."},
        {"1e", ERROR, 0, "***ERROR: Invalid number."},
        {"0x", ERROR, 0, "***ERROR: Invalid number."},
        {"0x80000000", ERROR, 0, "***ERROR: Number out of range."},
        {"0x100000000", ERROR, 0, "***ERROR: Number out of range."},
        {"2147483648", ERROR, 0, "***ERROR: Number out of range."},
        {"123456789012345678901", ERROR, 0, "***ERROR: Too many digits."},
        {"-0x10", ERROR, 0, "***ERROR: Invalid Hex value."},
        {"-0x", ERROR, 0, "***ERROR: Invalid Hex value."},  // after the scanner's own "Invalid number"
    };
    for (const NumberCase& c : cases) {
        ScannerHarness h(c.text);
        h.scanner.next_token();
        EXPECT_EQ(h.scanner.kind, c.kind) << c.text;
        if (c.kind == NUMBER) {
            EXPECT_DOUBLE_EQ(h.scanner.value, c.value) << c.text;
        } else {
            EXPECT_NE(h.log.find(c.error), std::string::npos) << c.text << "\n" << h.log;
        }
    }
}

// A decimal number is its digits times the power of ten of its scale (not the
// double nearest to its text), compared bit for bit; the token's column is the
// one a report at it is placed from (the listing's caret stands one before it).
struct ExactNumberCase {
    std::string text;
    double value;
    int token_column;
};

TEST(Numbers, AreTheirDigitsTimesAPowerOfTenAndKnowTheirPlace) {
    const ExactNumberCase cases[] = {
        {"7)", 7, 2},
        {"-2.25)", -225 * power_of_ten(-2), 2},
        {".5)", 5 * power_of_ten(-1), 1},  // a number written from its point stands one column early
        {"-.5)", -5 * power_of_ten(-1), 1},
        {"1.25e-3)", 125 * power_of_ten(-5), 2},
        {"25E+1)", 25 * power_of_ten(1), 2},
        {"0x1F)", 31, 2},
        {"0XFFFFFFFF)", -1, 2},
        {"00000000000000000001)", 1, 2},                                // 20 digits, the most
        {"0000000001.234567890e1)", 1234567890 * power_of_ten(-8), 2},  // 20 with the fraction and exponent
        {"1e-38)", power_of_ten(-38), 2},                                // the lowest scale of one integer digit
        // A number cut at the end of a 255-character piece goes on in the next
        // one, and is placed where it starts, in the first.
        {std::string(250, ' ') + "12345.678)", 12345678 * power_of_ten(-3), 252},
        {std::string(250, ' ') + "0x7ABCDEF0)", 0x7ABCDEF0, 252},
    };
    for (const ExactNumberCase& c : cases) {
        ScannerHarness h(c.text);
        h.scanner.next_token();
        ASSERT_EQ(h.scanner.kind, NUMBER) << c.text << "\n" << h.log;
        EXPECT_EQ(h.scanner.value, c.value) << c.text;
        EXPECT_EQ(h.scanner.current, ')') << c.text;
        EXPECT_EQ(h.scanner.token_position().column, c.token_column) << c.text;
    }
}

// The words of the numbers as the controller gets them, and the reports on them
// at their places in the listing.
TEST(Numbers, GiveTheControllerTheirWordsOrAReportInPlace) {
    auto assignment = [](const std::string& number, double value) {
        std::vector<uint16_t> words{0, 0, 4};
        for (int32_t word : encode_controller_float(value)) words.push_back(static_cast<uint16_t>(word));
        return PreparedCase{"var5 = " + number, 22, words};
    };
    expect_instructions({
        assignment("1.25e-3", 125 * power_of_ten(-5)),
        assignment("-.5", -5 * power_of_ten(-1)),
        assignment("0000000001.234567890e1", 1234567890 * power_of_ten(-8)),
        assignment("25E-1", 25 * power_of_ten(-1)),
        {std::string(245, ' ') + "cprint(1234567, 1)", 70, {0, 0xD687, 0x0012, 1}},  // cut at the piece's end
    });
    expect_errors({
        {"var5 = 000000000000000000001", {{28, "***ERROR: Too many digits."}}},
        {"var5 = 0000000001.234567890e12", {{30, "***ERROR: Too many digits."}}},
        {"var5 = 1e37", {{11, "***ERROR: Invalid exponent."}}},
        {"var5 = 1e-39", {{12, "***ERROR: Invalid exponent."}}},
        {"var5 = 1e36", {{11, "***ERROR: Number out of range."}}},
        {"var5 = 2.", {{9, "***ERROR: Invalid fraction."}}},
        {"var5 = 2e+", {{10, "***ERROR: Invalid number."}}},
        {"cprintvarxy(1, 2, 1.25e-3)", {{19, "***ERROR: VAR# Expected."}}},
        {"cprintvarxy(1, 2, -.5)", {{18, "***ERROR: VAR# Expected."}}},
        {"cprintvarxy(1, 2, 0x1F)", {{19, "***ERROR: VAR# Expected."}}},
    });
}

// A number ends at its last digit whatever follows it, also at the end of the
// program or of a line; the next token starts there.
struct NumberEndCase {
    std::string text;
    double value;
    unsigned char next;  // the look-ahead after the number
    int next_column;
};

TEST(Numbers, EndAtTheirLastDigit) {
    const NumberEndCase cases[] = {
        {"2.5x", 2.5, 'x', 4},     // no hexadecimal after a fraction
        {"7abc", 7, 'a', 2},
        {"1.5.5", 1.5, '.', 4},
        {"12\t", 12, ' ', 8},     // a TAB after it
        {"42\n", 42, '\n', 3},
        {"42", 42, end_marker, 2},  // the last line, without its newline
        {"3.25", 3.25, end_marker, 4},
        {"0.0000000000000000001", power_of_ten(-19), end_marker, 21},  // 20 digits, the most
    };
    for (const NumberEndCase& c : cases) {
        ScannerHarness h(c.text);
        h.scanner.next_token();
        ASSERT_EQ(h.scanner.kind, NUMBER) << c.text << "\n" << h.log;
        EXPECT_EQ(h.scanner.value, c.value) << c.text;
        EXPECT_EQ(h.scanner.current, c.next) << c.text;
        if (c.next != end_marker) {
            EXPECT_EQ(h.scanner.column, c.next_column) << c.text;
        }
    }
}

TEST(Numbers, HexadecimalStopsAtTheFirstNonHexDigit) {
    ScannerHarness h("0x1G");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, NUMBER);
    EXPECT_EQ(h.scanner.value, 1);
    EXPECT_TRUE(h.scanner.hex);
    // The G ends the number without an error and stays behind as the look-ahead.
    EXPECT_EQ(h.scanner.current, 'G');
}

TEST(Numbers, AFractionStartingAtAPointReadsAsZero) {
    // In 1..5 the first token ends before the second point with the value 0, and .5 follows as a
    // token of its own. In 5.-3 the minus after the point is an error instead.
    ScannerHarness h("1..5 5.-3");
    std::vector<double> values;
    for (int i = 0; i < 2; ++i) {
        h.scanner.next_token();
        ASSERT_EQ(h.scanner.kind, NUMBER);
        values.push_back(h.scanner.value);
    }
    EXPECT_EQ(values, (std::vector<double>{0, 0.5}));
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, ERROR);
    EXPECT_NE(h.log.find("Invalid fraction"), std::string::npos);
}

struct ArgumentCase {
    ArgumentKind kind;
    const char* number;
    // Compared for refused rows too, so it also fixes what a failed conversion returns.
    double result;
    bool accepted;
};

TEST(Numbers, NumericArgumentConvertsAndChecksByKind) {
    using enum ArgumentKind;
    // A VOLTAGE is scaled by 32768 / 10, and a negative one has 65536 added: 5 gives 16384, -10
    // gives -32768 + 65536 = 32768. For -0.0001 the sum is 65535.67232, above the largest 16-bit
    // word, and it is refused.
    const ArgumentCase cases[] = {
        {VOLTAGE, "5", 16384, true},
        {VOLTAGE, "-10", 32768, true},
        {VOLTAGE, "10", 66000, false},
        {VOLTAGE, "-0.0001", 65535.67232, false},
        {VOLTAGE, "-11", -1, false},
        {SIGNED_65536, "-65536", -65536, true},
        {SIGNED_65536, "65537", 65537, false},
        {WORD_16BIT, "65535", 65535, true},
        {WORD_16BIT, "-32769", -32769, false},
        {Q16_16_VALUE, "-67108864", -67108864, true},
        {Q16_16_VALUE, "67108865", 67108865, false},
        {INTEGER_32BIT, "-2147483647", -2147483647, true},
        {UNCHECKED, "2147483647", 2147483647, true},
    };
    for (const ArgumentCase& c : cases) {
        ScannerHarness h(c.number);
        h.scanner.next_token();
        ASSERT_EQ(h.scanner.kind, NUMBER) << c.number;
        const int kind = static_cast<int>(c.kind);
        EXPECT_NEAR(h.scanner.numeric_argument(c.kind, h.scanner.value), c.result, 1e-6) << kind << " " << c.number;
        EXPECT_EQ(h.scanner.kind == NUMBER, c.accepted) << kind << " " << c.number;
        EXPECT_EQ(h.log.find("Number out of range") != std::string::npos, !c.accepted);
    }
}

TEST(Numbers, NumericArgumentChecksTheValueItIsGivenNotTheToken) {
    ScannerHarness h("2");
    h.scanner.next_token();
    // The 131072 passed in is refused although the token's own 2 would fit, and the token's value
    // stays as it was.
    EXPECT_EQ(h.scanner.numeric_argument(ArgumentKind::SIGNED_65536, 65536.0 * 2), 131072);
    EXPECT_EQ(h.scanner.kind, ERROR);
    EXPECT_EQ(h.scanner.value, 2);
}

TEST(Numbers, AnUnknownArgumentKindIsAnInternalErrorInTheLogOnly) {
    ScannerHarness h("5");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.numeric_argument(static_cast<ArgumentKind>(99), h.scanner.value), 0);
    EXPECT_EQ(h.scanner.kind, ERROR);
    // The log is compared whole: no source line or caret goes with this message, and it is not
    // counted in errors.
    EXPECT_EQ(h.log, "ERROR: VORN Compiler Error 1!\n");
    EXPECT_EQ(h.diagnostics.errors, 0);
}

TEST(Numbers, ExpectLparenAndEqualReportAtTheToken) {
    ScannerHarness h("( =");
    // Each call reads a token of its own: the first takes the parenthesis and fails, the second
    // finds the equal sign, the third meets the end of the text.
    EXPECT_FALSE(h.scanner.expect_equal());
    EXPECT_NE(h.log.find("Invalid assignment statement"), std::string::npos);
    EXPECT_TRUE(h.scanner.expect_equal());
    EXPECT_FALSE(h.scanner.expect_lparen());
    EXPECT_NE(h.log.find("Unexpected end of file"), std::string::npos);
}

}  // namespace
}  // namespace vorn
