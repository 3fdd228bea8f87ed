#include <gtest/gtest.h>

#include <map>
#include <string>

#include "output/line_map.h"
#include "prep/pieces.h"
#include "prep/prep.h"
#include "prep_fixture.h"

namespace vorn::prep {
namespace {

struct LineMapCase {
    const char* name;
    std::string program;
    std::map<std::string, std::string> files;
    std::string origins;  // "file:line" of each line of the prepared program, one per line
};

// Each line of the prepared program with where the map says it came from.
std::string mapped_lines(const LineMapCase& c) {
    PrepDir run;
    for (const auto& [name, text] : c.files) run.dir.write(name, text);
    LineMap lines;
    lines.files = {"prog.hll"};
    std::string prepared = prepare_source(c.program, {temporary_name, scratch_name, "prog.HLL"}, run.directory, &lines);
    std::string shown;
    PieceReader pieces(prepared);
    std::string_view piece;
    int32_t n = 0;
    while (pieces.next(piece)) {
        LineOrigin origin = lines.origin(++n);
        shown += lines.files.at(static_cast<size_t>(origin.file)) + ":" + std::to_string(origin.line) + "\n";
    }
    EXPECT_EQ(lines.line_count(), static_cast<size_t>(n));
    return shown;
}

class LineMapTest : public ::testing::TestWithParam<LineMapCase> {};

TEST_P(LineMapTest, FollowsEachPreparedLineToItsFileAndLine) {
    EXPECT_EQ(mapped_lines(GetParam()), GetParam().origins);
}

const std::string library = "#start_macro\ntwice(p, q)\np = q\np = p * 2\n#end_macro\n";

INSTANTIATE_TEST_SUITE_P(
    Passes, LineMapTest,
    ::testing::Values(
        // The echo and the rest of the directive's line keep the directive's line;
        // the included lines are the include file's own, also through a nested include.
        LineMapCase{"Includes",
                    "a\n#include \"f.inc\"\nb\n",
                    {{"f.inc", "x\n#include \"sub\\G.INC\"\ny\n"}, {"sub/g.inc", "g\n"}},
                    "prog.hll:1\nprog.hll:2\nf.inc:1\nf.inc:2\nsub/g.inc:1\nf.inc:2\nf.inc:3\nprog.hll:2\nprog.hll:3\n"},
        LineMapCase{"TextInFrontOfADirective", "  #include \"f.inc\" ; c\nb\n", {{"f.inc", "x"}},
                    "prog.hll:1\nprog.hll:1\nf.inc:1\nprog.hll:2\n"},
        // Blank and comment lines among the #define lines are dropped.
        LineMapCase{"Defines", "#define k 3\n; note\n\n#define j 4\nvar1 = k\n", {},
                    "prog.hll:1\nprog.hll:4\nprog.hll:5\n"},
        LineMapCase{"MacroBodyLinesBelongToTheCall", "x\ntwice(var1, var2)\ny\n", {{"hll/system.lib", library}},
                    "prog.hll:1\nprog.hll:2\nprog.hll:2\nprog.hll:3\n"},
        LineMapCase{"GeneratedLinesBelongToTheirStatement", "x\nvar7 = var3 * 2.5 + var1\ny\n", {},
                    "prog.hll:1\nprog.hll:2\nprog.hll:2\nprog.hll:2\nprog.hll:3\n"},
        // A line longer than a piece (by blanks only) is read as two lines of the same source line.
        LineMapCase{"LongLine", std::string(255, 'a') + std::string(45, ' ') + "\nb\n", {},
                    "prog.hll:1\nprog.hll:1\nprog.hll:2\n"},
        LineMapCase{"LastLineWithoutLineEnd", "a\nb", {}, "prog.hll:1\nprog.hll:2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::prep
