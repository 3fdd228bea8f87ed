// The layout of vornc --format never changes what a program means, and a
// second layout changes nothing. Sections, each optional after the first: the
// program (prog.hll), the include file inc.hll, the macro library
// hll/system.lib. The program and the include file are laid out; the download
// file and exit status of a run must be the same for both forms. The layout
// itself is checked here, not format_program's refusal, which would hide a
// fault of the layout.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "driver/source_format.h"
#include "harness/sections.h"
#include "platform/environment.h"
#include "support/temp_dir.h"

namespace {

// The exit status and the download file of a run over the program and include file given.
std::string meaning(std::string_view program, std::string_view include, const vorn::fuzz::Sections& sections) {
    vorn::testing::TempDir dir;
    dir.write("prog.hll", program);
    if (sections.at(1)) dir.write("inc.hll", include);
    if (auto library = sections.at(2)) dir.write("hll/system.lib", *library);
    vorn::platform::Environment environment;
    environment.working_directory = dir.path();
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &environment.start_time);
    const int status = vorn::run("prog", environment);
    return std::to_string(status) + (dir.exists("prog.LOD") ? "+" + dir.read("prog.LOD") : "-");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn::fuzz::Sections sections(data, size);
    const std::string_view program = sections.text(0);
    const std::string_view include = sections.text(1);
    const std::string laid_out = vorn::format_source(program);
    const std::string include_laid_out = vorn::format_source(include);
    if (vorn::format_source(laid_out) != laid_out) __builtin_trap();
    if (laid_out == program && include_laid_out == include) return 0;
    if (meaning(laid_out, include_laid_out, sections) != meaning(program, include, sections)) __builtin_trap();
    return 0;
}
