// Numbers written back: read as the scanner reads them, and found for every
// controller float, also one whose words are reached from one side only.
#include <gtest/gtest.h>

#include "decompile/number_text.h"
#include "lex/scanner_harness.h"
#include "stmt/controller_float.h"

namespace vorn {
namespace {

TEST(NumberText, ScannedValueIsTheScannersReading) {
    // Beyond 2^53 the digits gather with rounding; a scale multiplies by a power of ten.
    for (const std::string text : {"1.0075680017471313", "1234567.8901234567891", "2147483647", "0.3", "3e-1",
                                   "0.0000000000000000001", "1.2345678901234567e-20", "9.87654321e8",
                                   "0.1234567890123456789", "255"}) {
        testing::ScannerHarness h(text);
        h.scanner.next_token();
        ASSERT_EQ(h.scanner.kind, TokenKind::NUMBER) << text;
        EXPECT_EQ(decompile::scanned_value(text), h.scanner.value) << text;
        EXPECT_EQ(decompile::scanned_value("-" + text), -h.scanner.value) << text;
    }
}

TEST(NumberText, EveryControllerFloatComesBackAsANumberThatEncodesToIt) {
    const std::array<uint16_t, 3> cases[] = {
        {0x0000, 0x0803, 0x00FF},  // negative, its magnitude's low word 0: reached from above only
        {0x0000, 0x1234, 0x0540},  // positive, low word 0
        {0xFFFF, 0xFFFF, 0x037F},  // all fraction bits set
        {0x0001, 0x0000, 0x0000},  // just above 1
        {0x0000, 0x0000, 0xE080},  // a negative power of two
    };
    for (const std::array<uint16_t, 3>& words : cases) {
        const std::optional<std::string> text = decompile::controller_float_text(words, -1e38, 1e38);
        ASSERT_TRUE(text) << std::hex << words[2] << " " << words[1] << " " << words[0];
        const std::array<int32_t, 3> encoded = encode_controller_float(decompile::scanned_value(*text));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<uint16_t>(encoded[i]), words[i]) << *text;
    }
}

}  // namespace
}  // namespace vorn
