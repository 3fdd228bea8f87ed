// Any bytes as a download file for the way back: a file the dump's check
// refuses is not written back; any other is written back or refused with a
// reason, and nothing crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decompile/source_program.h"
#include "output/download_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!vorn::check_download_problems(bytes).empty()) return 0;
    for (const bool turbo : {false, true}) {
        const vorn::decompile::SourceProgram program = vorn::decompile::write_source(bytes, turbo);
        if (program.refusal.empty() == program.text.empty()) __builtin_trap();
    }
    return 0;
}
