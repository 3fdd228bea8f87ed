/*
 * Turns the bytes of a download file into text, walking the instructions after the 50-byte header
 * by their own count bytes; the instruction count in the header is printed but does not steer the
 * loop. Cut input gives the text so far and a note in place of an error.
 */
#include "support/dump.h"

#include <cstdint>
#include <cstdio>

namespace vorn::testing {
namespace {

// Starts from the highest byte, so 9B 05 gives 0x059B. The caller makes sure that at + size stays
// within bytes; size is at most 4, the width of the result.
uint32_t little_endian(std::string_view bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::string dump_download(std::string_view bytes) {
    if (bytes.size() < 50) return "short header: " + std::to_string(bytes.size()) + " bytes\n";
    char line[128];
    std::snprintf(line, sizeof line, "instructions %u checksum %u version %u.%u\n", little_endian(bytes, 8, 4),
                  little_endian(bytes, 12, 4), little_endian(bytes, 16, 2), little_endian(bytes, 18, 2));
    std::string out = line;
    size_t at = 50;
    for (int index = 0; at < bytes.size(); ++index) {
        if (at + 2 > bytes.size()) return out + "truncated instruction\n";
        unsigned hllcode = static_cast<unsigned char>(bytes[at]);
        size_t count = static_cast<unsigned char>(bytes[at + 1]);
        std::snprintf(line, sizeof line, "%4d: %3u [%2zu]", index, hllcode, count);
        out += line;
        at += 2;
        for (size_t i = 0; i < count; ++i, at += 2) {
            if (at + 2 > bytes.size()) return out + " truncated\n";
            std::snprintf(line, sizeof line, " %04X", little_endian(bytes, at, 2));
            out += line;
        }
        out += '\n';
    }
    return out;
}

}  // namespace vorn::testing
