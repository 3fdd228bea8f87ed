// The controller float: the 48-bit floating-point form in which every constant
// reaches the controller. Bits 47..40 hold the exponent (8-bit two's complement),
// bit 39 the sign, bits 38..0 the fraction; the value is (1 + F/2^39) * 2^e, or
// (-2 + F/2^39) * 2^e when the sign is set. Zero is exponent -128 with nothing else.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

// The three words of the controller float, least significant first: bits 15..0,
// bits 31..16, then the exponent word (bits 47..32).
std::array<int32_t, 3> encode_controller_float(double value);

}  // namespace vorn
