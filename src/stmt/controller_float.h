// The controller float: the 48-bit floating-point form in which every constant
// reaches the controller. Bits 47..40 hold the exponent (8-bit two's complement),
// bit 39 the sign, bits 38..0 the fraction; the value is (1 + F/2^39) * 2^e, or
// (-2 + F/2^39) * 2^e when the sign is set. Zero is exponent -128 with nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace vorn {

// The three words of the controller float, least significant first: bits 15..0,
// bits 31..16, then the exponent word (bits 47..32). Defined here, so that what
// reads download files back encodes exactly as the statement compilers do.
inline std::array<int32_t, 3> encode_controller_float(double value) {
    constexpr std::array<int32_t, 3> zero = {0, 0, 0x8000};
    uint64_t bits;  // the double's bits, copied as std::bit_cast would (which WebAssembly's C++ library lacks)
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if ((bits << 1) == 0 || exponent <= -128) return zero;
    if (exponent >= 128) return negative ? std::array<int32_t, 3>{0, 0, 0x7F80} : std::array<int32_t, 3>{0xFFFF, 0xFFFF, 0x7F7F};

    // The top 39 of the 52 fraction bits: 7 high bits, a middle and a low word.
    uint32_t high = static_cast<uint32_t>((bits >> 45) & 0x7F);
    uint32_t middle = static_cast<uint32_t>((bits >> 29) & 0xFFFF);
    uint32_t low = static_cast<uint32_t>((bits >> 13) & 0xFFFF);
    // Rounding by the next bit reaches the low word only: 0xFFFF wraps to 0 without carry.
    if ((bits >> 12) & 1) low = (low + 1) & 0xFFFF;

    int stored_exponent = exponent;
    uint32_t top_byte = high;
    if (negative) {
        uint64_t fraction = (static_cast<uint64_t>(high) << 32) | (static_cast<uint64_t>(middle) << 16) | low;
        fraction = (~fraction + 1) & ((uint64_t{1} << 40) - 1);
        if (fraction == 0) {  // a power of two: -2^e is (-2 + 0) * 2^(e-1)
            stored_exponent = exponent - 1;
            top_byte = 0x80;
            middle = low = 0;
        } else {
            top_byte = static_cast<uint32_t>(fraction >> 32);
            middle = static_cast<uint32_t>((fraction >> 16) & 0xFFFF);
            low = static_cast<uint32_t>(fraction & 0xFFFF);
        }
    }
    uint32_t exponent_word = (static_cast<uint32_t>(stored_exponent) & 0xFF) * 256 + top_byte;
    return {static_cast<int32_t>(low), static_cast<int32_t>(middle), static_cast<int32_t>(exponent_word)};
}

}  // namespace vorn
