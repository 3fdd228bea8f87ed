// A run whose pass 1 compiles the prepared program beside the text passes, as
// they make it, leaves byte for byte what a run of the two one after another
// leaves: every file, what it says on standard error and in its terminal
// diagnostics, and its exit status, also where a text pass or pass 1 ends the
// run early, a write fails, or the run is cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "support/epoch.h"
#include "support/repeated.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {



// Past the size from which pass 1 runs beside; its lines come in many stretches.
const std::string beside_lines_before =
    "plc_program:\nend\nmain:\n" +
    testing::repeated("var1 = var2 + var3 * 2\n", static_cast<int>(pass_1_beside_from / 23) + 1);
// Longer prepared than what stays in memory below: the text passes append it
// to the temporary source file as they go.
const std::string beside_many_lines =
    "plc_program:\nend\nmain:\n" + testing::repeated("var1 = var2 + var3 * 2 - var4 / 3\n", 12000);
constexpr std::size_t in_memory_below = std::size_t{300} << 10;

const std::string beside_macro_library =
    "#start_macro\nlimit(v)\nv = v * 2 + 1\n#end_macro\n"
    "#start_macro\nmove_on(a)\nvar5 = a + 1\n#end_macro\n";

const std::string beside_sum_too_long = [] {
    std::string sum = "var1 = var2";
    for (int i = 0; i < 60; ++i) sum += "+var2";
    return sum + "\n";
}();

struct BesideCase {
    const char* name;
    std::string program;
    std::map<std::string, std::string> files;  // besides prog.hll
    std::size_t prepared_in_memory_below = 0;
    std::optional<platform::WriteFault> fault;
    bool cancelled = false;
    bool terminal_diagnostics = false;
};

void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

struct BesideOutcome {
    int status = 0;
    std::map<std::string, std::string> files;  // every file the folder holds afterwards
    std::string standard_error;
    std::string diagnostics;
};

BesideOutcome run_beside_case(const BesideCase& c, bool beside) {
    testing::TempDir dir;
    dir.write("prog.hll", c.program);
    for (const auto& [name, text] : c.files) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        dir.write(name, text);
    }
    std::ostringstream standard_error, diagnostics;
    std::optional<platform::WriteFault> fault = c.fault;
    const std::atomic<bool> cancel{true};
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.start_time = testing::epoch_start_time();
    environment.prepared_in_memory_below = c.prepared_in_memory_below;
    environment.standard_error = &standard_error;
    environment.write_fault = fault ? &*fault : nullptr;
    environment.cancel = c.cancelled ? &cancel : nullptr;
    environment.terminal_diagnostics = c.terminal_diagnostics ? &diagnostics : nullptr;
    environment.work_beside = beside;
    BesideOutcome outcome;
    outcome.status = run("prog", environment);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file()) {
            const std::string name = std::filesystem::relative(entry.path(), dir.path()).generic_string();
            outcome.files[name] = dir.read(name);
        }
    outcome.standard_error = standard_error.str();
    outcome.diagnostics = diagnostics.str();
    return outcome;
}

class RunBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(RunBeside, LeavesWhatTheStepsOneAfterAnotherLeave) {
    const BesideOutcome one_after_another = run_beside_case(GetParam(), false);
    const BesideOutcome beside = run_beside_case(GetParam(), true);
    EXPECT_EQ(beside.status, one_after_another.status);
    EXPECT_EQ(beside.standard_error, one_after_another.standard_error);
    EXPECT_EQ(beside.diagnostics, one_after_another.diagnostics);
    ASSERT_EQ(beside.files.size(), one_after_another.files.size());
    for (const auto& [name, bytes] : one_after_another.files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(beside.files.count(name));
        EXPECT_TRUE(beside.files.at(name) == bytes) << "the files differ";  // too large to print
    }
    // Each case reaches the end it is about: the log says how the run ended.
    EXPECT_FALSE(one_after_another.files.at("WINDOWS.TXT").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunBeside,
    ::testing::Values(
        BesideCase{"compiled_in_memory", beside_lines_before + "end\n", {}, in_memory_below},
        BesideCase{"compiled_from_the_temporary_file", beside_lines_before + "limit(var1)\nend\n",
                   {{"hll/system.lib", beside_macro_library}}},
        BesideCase{"larger_than_what_stays_in_memory", beside_many_lines + "end\n", {}, in_memory_below},
        BesideCase{"reports_in_both_passes", beside_lines_before + "var1 = = 2\nbogus\nend\n"},
        BesideCase{"an_include_file_missing", beside_lines_before + "#include \"missing.inc\"\nend\n"},
        BesideCase{"a_define_after_the_program_text", beside_lines_before + "#define K 1\nend\n"},
        BesideCase{"a_macro_call_with_too_many_arguments", beside_lines_before + "limit(a,b,c,d,e,f,g,h,i,j,k)\nend\n",
                   {{"hll/system.lib", beside_macro_library}}},
        BesideCase{"an_expression_too_long_to_flatten", beside_lines_before + beside_sum_too_long + "end\n"},
        BesideCase{"a_stop_after_the_file_took_blocks", beside_many_lines + "#define K 1\nend\n", {}, in_memory_below},
        BesideCase{"a_fatal_error_in_pass_1", beside_lines_before + testing::repeated("if (var1 == 1)\n", 257) + "end\n"},
        BesideCase{"a_fatal_error_in_pass_1_with_the_terminal_diagnostics",
                   beside_lines_before + testing::repeated("if (var1 == 1)\n", 257) + "end\n", {}, 0, std::nullopt, false, true},
        BesideCase{"a_text_pass_stop_with_the_terminal_diagnostics", beside_lines_before + "#define K 1\nend\n", {}, 0,
                   std::nullopt, false, true},
        BesideCase{"reports_with_the_terminal_diagnostics", beside_lines_before + "bogus\nlimit(var2)\nend\n",
                   {{"hll/system.lib", beside_macro_library}}, 0, std::nullopt, false, true},
        BesideCase{"a_temporary_file_that_cannot_be_created", beside_lines_before + "end\n", {}, 0,
                   platform::WriteFault{.file = "prog.TMP", .refuse_creation = true}},
        BesideCase{"a_temporary_file_that_fails_on_closing", beside_lines_before + "end\n", {}, 0,
                   platform::WriteFault{.file = "prog.TMP", .failing_step = 1}},
        BesideCase{"a_scratch_file_that_cannot_be_created", beside_lines_before + "end\n", {}, 0,
                   platform::WriteFault{.file = "prog.TM1", .refuse_creation = true}},
        BesideCase{"cancelled", beside_lines_before + "end\n", {}, 0, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
