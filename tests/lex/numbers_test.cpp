#include <gtest/gtest.h>

#include "lex/scanner_harness.h"

namespace vorn {
namespace {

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

TEST(Numbers, HexadecimalStopsAtTheFirstNonHexDigit) {
    ScannerHarness h("0x1G");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, NUMBER);
    EXPECT_EQ(h.scanner.value, 1);
    EXPECT_TRUE(h.scanner.hex);
    EXPECT_EQ(h.scanner.current, 'G');
}

TEST(Numbers, AFractionStartingAtAPointReadsAsZero) {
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
    double result;
    bool accepted;
};

TEST(Numbers, NumericArgumentConvertsAndChecksByKind) {
    using enum ArgumentKind;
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
    EXPECT_EQ(h.scanner.numeric_argument(ArgumentKind::SIGNED_65536, 65536.0 * 2), 131072);
    EXPECT_EQ(h.scanner.kind, ERROR);
    EXPECT_EQ(h.scanner.value, 2);
}

TEST(Numbers, AnUnknownArgumentKindIsAnInternalErrorInTheLogOnly) {
    ScannerHarness h("5");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.numeric_argument(static_cast<ArgumentKind>(99), h.scanner.value), 0);
    EXPECT_EQ(h.scanner.kind, ERROR);
    EXPECT_EQ(h.log, "ERROR: VORN Compiler Error 1!\n");
    EXPECT_EQ(h.diagnostics.errors, 0);
}

TEST(Numbers, ExpectLparenAndEqualReportAtTheToken) {
    ScannerHarness h("( =");
    EXPECT_FALSE(h.scanner.expect_equal());
    EXPECT_NE(h.log.find("Invalid assignment statement"), std::string::npos);
    EXPECT_TRUE(h.scanner.expect_equal());
    EXPECT_FALSE(h.scanner.expect_lparen());
    EXPECT_NE(h.log.find("Unexpected end of file"), std::string::npos);
}

}  // namespace
}  // namespace vorn
