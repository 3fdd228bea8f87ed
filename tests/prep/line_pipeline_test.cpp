// The passes run together over the lines of a program (a plain run) must give
// what they give run one after another over whole texts (the run that keeps a
// line map): the same prepared program, or the same stop with the same files
// left behind.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "output/line_map.h"
#include "prep/pieces.h"
#include "prep/prep.h"
#include "prep_fixture.h"

namespace vorn::prep {
namespace {

struct PipelineCase {
    const char* name;
    std::string program;
    std::map<std::string, std::string> files;
};

void PrintTo(const PipelineCase& c, std::ostream* out) { *out << c.name; }

// What a preparation leaves: the prepared program or the stop's log, and the files.
struct Prepared {
    std::string text;
    bool stopped = false;
    std::string temporary;  // "-" when there is none
    std::string scratch;

    bool operator==(const Prepared&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Prepared& p) {
    return out << (p.stopped ? "stop: " : "program: ") << ::testing::PrintToString(p.text)
               << "\n temporary: " << ::testing::PrintToString(p.temporary)
               << "\n scratch: " << ::testing::PrintToString(p.scratch);
}

enum class Way {
    one_after_another,  // the passes of a run that keeps a line map
    together,           // the pipeline, the prepared program returned
    into_the_file,      // the pipeline, the prepared program written into the temporary source file as it goes
};

Prepared prepare(const PipelineCase& c, Way way) {
    PrepDir run;
    for (const auto& [name, text] : c.files) run.dir.write(name, text);
    LineMap lines;
    lines.files = {"prog.hll"};
    std::optional<platform::StoredText> stored;
    Prepared result;
    try {
        result.text = prepare_source(c.program, {temporary_name, scratch_name, "prog.HLL"}, run.directory,
                                     way == Way::one_after_another ? &lines : nullptr, nullptr, nullptr,
                                     way == Way::into_the_file ? &stored : nullptr);
    } catch (const EarlyEnd& end) {
        result.text = end.log_text();
        result.stopped = true;
    }
    if (stored) {
        EXPECT_FALSE(stored->close());
    }
    auto file = [&](const char* name) { return run.dir.exists(name) ? run.dir.read(name) : "-"; };
    result.temporary = file(temporary_name);
    result.scratch = file(scratch_name);
    if (way == Way::into_the_file && !result.stopped) {
        // The file holds the program, which the other ways leave to the driver to write.
        EXPECT_TRUE(result.text.empty());
        result.text = std::exchange(result.temporary, "");
    }
    return result;
}

const std::string macro_library =
    "#start_macro\nlimit(v)\nv = v * 2 + 1\n#end_macro\n"
    "#start_macro\nnothing\n#end_macro\n"
    "#start_macro\nwrap(w)\nlimit(w)\n#end_macro\n"  // a body is not expanded again
    "#start_macro\nopen(a)\nx = a +";  // a body that runs to the library's end, with no line end

std::string line_repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

const std::string long_sum_of_a = [] {
    std::string sum = "x = a";
    while (sum.size() < 300) sum += " + a";
    return sum;
}();

class LinePipelineTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(LinePipelineTest, GivesWhatThePassesGiveOneAfterAnother) {
    const Prepared sequential = prepare(GetParam(), Way::one_after_another);
    EXPECT_EQ(prepare(GetParam(), Way::together), sequential);
    EXPECT_EQ(prepare(GetParam(), Way::into_the_file), sequential);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LinePipelineTest,
    ::testing::Values(
        PipelineCase{"blank_lines_inside_the_define_section_go_those_after_it_stay",
                     "\n; head\n#define K 3\n  ; between\n\n#define L K+1\n\n ; after\nVar1 = L*K+2\n"},
        PipelineCase{"no_define_at_all", "\n\n; only comments\nx = 1 + 2 * 3\n"},
        PipelineCase{"include_file_without_line_end_joins_the_rest_of_the_directive_line",
                     "#define B 7\n#include \"a.inc\" ; note\nx = y + B * 2\n#include \"b.inc\"",
                     {{"a.inc", "Y = B+1"}, {"b.inc", "limit(z)\n#include \"a.inc\"\n"}}},
        PipelineCase{"macro_bodies_empty_or_without_line_end",
                     "LIMIT(var9)\nwrap(q)\nnothing\nopen(b)\nc * d - e\nz = 1\n",
                     {{"hll/system.lib", macro_library}}},
        PipelineCase{"long_lines_joined_cut_or_blank",
                     std::string(254, ' ') + "x = a+b*c\n" + long_sum_of_a + " ; " + std::string(300, 'c') + "\n" +
                         "#define LONGNAME 5" + std::string(400, ' ') + "\n" + std::string(600, ' ') + "\n" +
                         "y = longname * " + std::string(250, ' ') + "2 + 1\n",
                     {{"hll/system.lib", macro_library}}},
        PipelineCase{"last_line_without_line_end_zero_bytes_and_the_end_marker",
                     std::string("x = 1\0y\n\x7f trailing = a+b*c", 26)},
        PipelineCase{"define_after_program_text_stops_before_a_flattening_stop_met_earlier",
                     "x = a" + [] { std::string s; for (int i = 0; i < 60; ++i) s += "+a"; return s; }() +
                         "\ny = 1\n#define K 1\n"},
        PipelineCase{"an_include_that_fails_after_a_macro_that_fails",
                     "limit(a,b,c,d,e,f,g,h,i,j,k)\n#include \"missing.inc\"\n",
                     {{"hll/system.lib", macro_library}}},
        PipelineCase{"a_macro_line_too_long_after_a_define_stop",
                     "#define Q " + std::string(60, 'q') + "\nlimit(" + std::string(130, 'w') + ")\nx = q q q q q\n",
                     {{"hll/system.lib", macro_library}}},
        PipelineCase{"illegal_define", "#define\nx = 1\n"},
        PipelineCase{"a_stop_after_blocks_of_the_prepared_program_written_into_the_file",
                     line_repeated("a = b + c * d\n", 20000) + "#define K 1\n"},
        PipelineCase{"a_program_of_many_blocks", line_repeated("a = b + c * d\n", 20000) + "x = 1\n"},
        PipelineCase{"flattening_that_fails_keeps_the_lines_flattened_so_far",
                     "a = b + c * d\nlimit(q)\nx = a" +
                         [] { std::string s; for (int i = 0; i < 60; ++i) s += "+a"; return s; }() + "\n",
                     {{"hll/system.lib", macro_library}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::prep
