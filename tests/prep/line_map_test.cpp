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

// A cursor finds each piece's spans as a search of the layers does, whatever
// the order the pieces are asked for in: forward, backward, and skipping.
TEST(LineMapCursor, FindsThePiecesASearchFinds) {
    PrepDir run;
    run.dir.write("f.inc", "x\ny = 2\n");
    run.dir.write("hll/system.lib", library);
    std::string program = "#define k 3\n";
    for (int i = 0; i < 20; ++i) program += "a = k\n#include \"f.inc\"\ntwice(var1, var2)\nvar7 = var3 * 2.5 + var1\nb\n";
    LineMap lines;
    lines.files = {"prog.hll"};
    prepare_source(program, {temporary_name, scratch_name, "prog.HLL"}, run.directory, &lines);
    ASSERT_GT(lines.layers.size(), 1u);
    const auto spans_text = [&](uint32_t piece, LineMap::SegmentCursor* cursor) {
        ColumnSpan implied;
        std::string text;
        for (const ColumnSpan& span : lines.piece_spans(lines.layers.size() - 1, piece, implied, cursor))
            text += std::to_string(span.file) + ":" + std::to_string(span.line) + ":" + std::to_string(span.column) + "-" +
                    std::to_string(span.column_end) + "@" + std::to_string(span.begin) + (span.copied ? "c " : "g ");
        return text;
    };
    const auto pieces = static_cast<uint32_t>(lines.piece_count());
    std::vector<uint32_t> order;
    for (uint32_t piece = 0; piece < pieces; ++piece) order.push_back(piece);
    for (uint32_t piece = pieces; piece-- > 0;) order.push_back(piece);
    for (uint32_t piece = 0; piece < pieces; piece += 7) order.push_back(piece);
    LineMap::SegmentCursor cursor;
    for (const uint32_t piece : order) EXPECT_EQ(spans_text(piece, &cursor), spans_text(piece, nullptr)) << piece;
}

}  // namespace
}  // namespace vorn::prep
