// One whole run in-process, in a fresh directory per input. Sections, each
// optional after the first: the program (prog.hll), the include file inc.hll,
// the macro library hll/system.lib, the command-line words after "prog", and
// settings as NAME=VALUE lines (ZR6_IOEXP, ZR6_RESET_SIGNATURE). The run is
// made twice, pass 2 reusing pass 1's instructions and compiling every statement
// again, and once more keeping its reports for the terminal, which runs the
// text passes one after another over whole texts with a line map instead of
// together over the lines; the files written must be the same. The program
// behind comment lines that take it past the size from which pass 1 runs
// beside the text passes leaves the same files run so and run one step after
// another. Then the same program is checked:
// the check writes nothing, and every place it reports lies in a file it names.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/check.h"
#include "driver/run.h"
#include "driver/run_with_strategy.h"
#include "driver/terminal_report.h"
#include "platform/environment.h"
#include "harness/sections.h"
#include "support/temp_dir.h"

namespace {

vorn::platform::Settings settings_from(std::string_view lines) {
    std::map<std::string, std::string> variables;
    while (!lines.empty()) {
        const std::string_view line = lines.substr(0, lines.find('\n'));
        lines.remove_prefix(std::min(lines.size(), line.size() + 1));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            variables[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return vorn::platform::read_settings([&](const std::string& name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    }, nullptr).settings;
}

constexpr std::array<const char*, 9> written_files = {"prog.LOD",     "prog.LST",     "prog.TMP",
                                                       "prog.TM1",     "WINDOWS.TXT",  "VORNCOK.TMP",
                                                       "VORNCERR.TMP", "VORNCWRN.TMP", "prog.TRB"};

// Comment lines enough for pass 1 to run beside the text passes.
const std::string lines_for_work_beside = [] {
    std::string lines;
    while (lines.size() < vorn::pass_1_beside_from) lines += "; a line of comment\n";
    return lines;
}();

struct RunWay {
    bool keeping_reports = false;
    bool padded = false;       // the program behind lines_for_work_beside
    bool work_beside = true;
};

void write_inputs(const vorn::testing::TempDir& dir, const vorn::fuzz::Sections& sections, bool padded = false) {
    dir.write("prog.hll", padded ? lines_for_work_beside + std::string(sections.text(0)) : std::string(sections.text(0)));
    if (auto file = sections.at(1)) dir.write("inc.hll", *file);
    if (auto file = sections.at(2)) dir.write("hll/system.lib", *file);
}

vorn::platform::Environment environment_for(const vorn::testing::TempDir& dir, const vorn::fuzz::Sections& sections) {
    vorn::platform::Environment environment;
    environment.working_directory = dir.path();
    environment.settings = settings_from(sections.text(4));
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &environment.start_time);
    return environment;
}

// The exit status and every file the run may write, missing ones marked as such.
std::vector<std::string> run_once(const vorn::fuzz::Sections& sections, vorn::Strategy strategy, RunWay way = {}) {
    vorn::testing::TempDir dir;
    write_inputs(dir, sections, way.padded);
    vorn::platform::Environment environment = environment_for(dir, sections);
    environment.work_beside = way.work_beside;
    std::ostringstream reports;
    if (way.keeping_reports) environment.terminal_diagnostics = &reports;
    const int status = vorn::run_with_strategy("prog " + std::string(sections.text(3)), environment, strategy);
    if (status != 0 && status != -1) __builtin_trap();
    std::vector<std::string> outcome{std::to_string(status)};
    for (const char* name : written_files) outcome.push_back(dir.exists(name) ? "+" + dir.read(name) : "-");
    return outcome;
}

bool names_a_place(const vorn::CheckResult& result, const vorn::SourceLocation& at) {
    return at.file >= -1 && at.file < static_cast<int32_t>(result.files.size()) && at.line >= 0 && at.begin >= 0 &&
           (at.end_line > 0 || at.begin <= at.end);
}

// The check leaves the directory as it was and reports only places in its files.
void check_once(const vorn::fuzz::Sections& sections) {
    vorn::testing::TempDir dir;
    write_inputs(dir, sections);
    auto count_files = [&] {
        return std::distance(std::filesystem::recursive_directory_iterator(dir.path()),
                             std::filesystem::recursive_directory_iterator());
    };
    const auto files_before = count_files();
    const vorn::CheckResult result = vorn::check("prog " + std::string(sections.text(3)), environment_for(dir, sections));
    if (count_files() != files_before) __builtin_trap();
    for (const vorn::Diagnostic& diagnostic : result.diagnostics) {
        if (!names_a_place(result, diagnostic.at)) __builtin_trap();
        for (const vorn::DiagnosticNote& note : diagnostic.notes)
            if (!names_a_place(result, note.at)) __builtin_trap();
    }
    for (const vorn::Symbol& symbol : result.symbols)
        if (!names_a_place(result, symbol.at)) __builtin_trap();
    for (const vorn::SymbolReference& reference : result.references)
        if (reference.symbol < 0 || reference.symbol >= static_cast<int32_t>(result.symbols.size()) ||
            !names_a_place(result, reference.at))
            __builtin_trap();
    std::ostringstream shown;
    vorn::print_diagnostics(shown, result, vorn::platform::Directory(dir.path()), {.colour = true});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn::fuzz::Sections sections(data, size);
    const auto reused = run_once(sections, {.reuse_pass_1_instructions = true});
    const auto compiled = run_once(sections, {.reuse_pass_1_instructions = false});
    if (reused != compiled) __builtin_trap();
    if (run_once(sections, {}, {.keeping_reports = true}) != reused) __builtin_trap();
    if (run_once(sections, {}, {.padded = true}) != run_once(sections, {}, {.padded = true, .work_beside = false}))
        __builtin_trap();
    check_once(sections);
    return 0;
}
