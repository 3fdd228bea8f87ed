// The macro library pass. Sections: the program, then the library text.
#include <cstddef>
#include <cstdint>

#include "prep/macros.h"
#include "harness/pass_harness.h"
#include "harness/sections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn::fuzz::Sections sections(data, size);
    vorn::fuzz::PassHarness harness;
    harness.run([&] { vorn::prep::expand_macros(sections.text(0), sections.text(1), harness.stop); });
    return 0;
}
