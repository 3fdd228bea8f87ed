// The include pass. Sections: the source text, then the include files a.inc and
// sub/b.inc (reachable as "sub\b.inc"), each optional.
#include <cstddef>
#include <cstdint>

#include "prep/includes.h"
#include "harness/pass_harness.h"
#include "harness/sections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn::fuzz::Sections sections(data, size);
    vorn::fuzz::PassHarness harness;
    if (auto file = sections.at(1)) harness.dir.write("a.inc", *file);
    if (auto file = sections.at(2)) harness.dir.write("sub/b.inc", *file);
    harness.run([&] { vorn::prep::expand_includes(sections.text(0), harness.directory, harness.stop); });
    return 0;
}
