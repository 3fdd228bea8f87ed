// The expression flattening pass over the whole input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prep/flatten.h"
#include "harness/pass_harness.h"

// Any EarlyEnd the pass throws is caught in run, and each input gets its own harness, so no stop
// state carries over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vorn::fuzz::PassHarness harness;
    harness.run([&] { vorn::prep::flatten_expressions(text, harness.stop); });
    return 0;
}
