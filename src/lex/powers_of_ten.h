// The powers of ten that scale a decimal number: 10^k for every scale the
// number scanner lets through. They are constants so that a number reads as the
// same double with every compiler and C runtime: the runtime pow of some C
// libraries is off in the last digits for negative k, and a correctly rounded
// decimal conversion is not what the scanner does (it multiplies its digits by
// 10^k: "3e-1" is 3 x 10^-1, not the double nearest to 0.3). The values are the
// ones glibc's pow(10, k) returns; 10^23 is one unit above the nearest double.
#pragma once

#include <array>
#include <cstddef>

namespace vorn {

inline constexpr int lowest_power_of_ten = -55;
inline constexpr int highest_power_of_ten = 37;

// Written in hexadecimal so that every compiler reads the same bits.
inline constexpr std::array<double, highest_power_of_ten - lowest_power_of_ten + 1> powers_of_ten = {
    0x1.39dae6f76d883p-183,  // 10^-55
    0x1.8851a0b548ea4p-180,  // 10^-54
    0x1.ea6608e29b24dp-177,  // 10^-53
    0x1.327fc58da0f7p-173,   // 10^-52
    0x1.7f1fb6f10934cp-170,  // 10^-51
    0x1.dee7a4ad4b81fp-167,  // 10^-50
    0x1.2b50c6ec4f313p-163,  // 10^-49
    0x1.7624f8a762fd8p-160,  // 10^-48
    0x1.d3ae36d13bbcep-157,  // 10^-47
    0x1.244ce242c5561p-153,  // 10^-46
    0x1.6d601ad376ab9p-150,  // 10^-45
    0x1.c8b8218854567p-147,  // 10^-44
    0x1.1d7314f534b61p-143,  // 10^-43
    0x1.64cfda3281e39p-140,  // 10^-42
    0x1.be03d0bf225c7p-137,  // 10^-41
    0x1.16c262777579cp-133,  // 10^-40
    0x1.5c72fb1552d83p-130,  // 10^-39
    0x1.b38fb9daa78e4p-127,  // 10^-38
    0x1.1039d428a8b8fp-123,  // 10^-37
    0x1.54484932d2e72p-120,  // 10^-36
    0x1.a95a5b7f87a0fp-117,  // 10^-35
    0x1.09d8792fb4c49p-113,  // 10^-34
    0x1.4c4e977ba1f5cp-110,  // 10^-33
    0x1.9f623d5a8a733p-107,  // 10^-32
    0x1.039d66589688p-103,   // 10^-31
    0x1.4484bfeebc2ap-100,   // 10^-30
    0x1.95a5efea6b347p-97,   // 10^-29
    0x1.fb0f6be506019p-94,   // 10^-28
    0x1.3ce9a36f23c1p-90,    // 10^-27
    0x1.8c240c4aecb14p-87,   // 10^-26
    0x1.ef2d0f5da7dd9p-84,   // 10^-25
    0x1.357c299a88ea7p-80,   // 10^-24
    0x1.82db34012b251p-77,   // 10^-23
    0x1.e392010175ee6p-74,   // 10^-22
    0x1.2e3b40a0e9b4fp-70,   // 10^-21
    0x1.79ca10c924223p-67,   // 10^-20
    0x1.d83c94fb6d2acp-64,   // 10^-19
    0x1.2725dd1d243acp-60,   // 10^-18
    0x1.70ef54646d497p-57,   // 10^-17
    0x1.cd2b297d889bcp-54,   // 10^-16
    0x1.203af9ee75616p-50,   // 10^-15
    0x1.6849b86a12b9bp-47,   // 10^-14
    0x1.c25c268497682p-44,   // 10^-13
    0x1.19799812dea11p-40,   // 10^-12
    0x1.5fd7fe1796495p-37,   // 10^-11
    0x1.b7cdfd9d7bdbbp-34,   // 10^-10
    0x1.12e0be826d695p-30,   // 10^-9
    0x1.5798ee2308c3ap-27,   // 10^-8
    0x1.ad7f29abcaf48p-24,   // 10^-7
    0x1.0c6f7a0b5ed8dp-20,   // 10^-6
    0x1.4f8b588e368f1p-17,   // 10^-5
    0x1.a36e2eb1c432dp-14,   // 10^-4
    0x1.0624dd2f1a9fcp-10,   // 10^-3
    0x1.47ae147ae147bp-7,    // 10^-2
    0x1.999999999999ap-4,    // 10^-1
    0x1p+0,                  // 10^0
    0x1.4p+3,                // 10^1
    0x1.9p+6,                // 10^2
    0x1.f4p+9,               // 10^3
    0x1.388p+13,             // 10^4
    0x1.86ap+16,             // 10^5
    0x1.e848p+19,            // 10^6
    0x1.312dp+23,            // 10^7
    0x1.7d784p+26,           // 10^8
    0x1.dcd65p+29,           // 10^9
    0x1.2a05f2p+33,          // 10^10
    0x1.74876e8p+36,         // 10^11
    0x1.d1a94a2p+39,         // 10^12
    0x1.2309ce54p+43,        // 10^13
    0x1.6bcc41e9p+46,        // 10^14
    0x1.c6bf52634p+49,       // 10^15
    0x1.1c37937e08p+53,      // 10^16
    0x1.6345785d8ap+56,      // 10^17
    0x1.bc16d674ec8p+59,     // 10^18
    0x1.158e460913dp+63,     // 10^19
    0x1.5af1d78b58c4p+66,    // 10^20
    0x1.b1ae4d6e2ef5p+69,    // 10^21
    0x1.0f0cf064dd592p+73,   // 10^22
    0x1.52d02c7e14af7p+76,   // 10^23
    0x1.a784379d99db4p+79,   // 10^24
    0x1.08b2a2c280291p+83,   // 10^25
    0x1.4adf4b7320335p+86,   // 10^26
    0x1.9d971e4fe8402p+89,   // 10^27
    0x1.027e72f1f1281p+93,   // 10^28
    0x1.431e0fae6d721p+96,   // 10^29
    0x1.93e5939a08ceap+99,   // 10^30
    0x1.f8def8808b024p+102,  // 10^31
    0x1.3b8b5b5056e17p+106,  // 10^32
    0x1.8a6e32246c99cp+109,  // 10^33
    0x1.ed09bead87c03p+112,  // 10^34
    0x1.3426172c74d82p+116,  // 10^35
    0x1.812f9cf7920e3p+119,  // 10^36
    0x1.e17b84357691bp+122,  // 10^37
};

// 10^k, for lowest_power_of_ten <= k <= highest_power_of_ten.
constexpr double power_of_ten(int k) { return powers_of_ten[static_cast<size_t>(k - lowest_power_of_ten)]; }

}  // namespace vorn
