/*
 * Checks that a line of a prepared program can be made again from a map that keeps segments only,
 * without the layers of every pass. Two parameterized tests share the same cases. The first
 * prepares each program with a whole map and again with segments only, then rebuilds the segment
 * behind each prepared line and compares text, origin and column ranges. The second compares the
 * segments and records that one preparation run keeps with those of the passes called by hand,
 * each fed the text of the pass before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "output/line_map.h"
#include "prep/defines.h"
#include "prep/flatten.h"
#include "prep/includes.h"
#include "prep/line_rebuild.h"
#include "prep/macros.h"
#include "prep/pieces.h"
#include "prep/prep.h"
#include "prep_fixture.h"

namespace vorn::prep {
namespace {

// The keys of files must be spelled as the map names the files, because the first test looks a
// segment's source text up by that name: a directive for "sub\\G.INC" is found under "sub/g.inc".
// Another spelling would make the lookup throw.
struct RebuildCase {
    const char* name;
    std::string program;
    std::map<std::string, std::string> files;
};

// Line n (from 1) of a text with its line end.
std::string_view line_of_text(std::string_view text, int32_t n) {
    auto line_end = [&] { return text.find('\n') == std::string_view::npos ? text.size() : text.find('\n') + 1; };
    for (; n > 1; --n) text.remove_prefix(line_end());
    return text.substr(0, line_end());
}

class LineRebuildTest : public ::testing::TestWithParam<RebuildCase> {};

// Every line of the prepared program made again from its segment's physical
// line holds the same text, origin and columns as the map that tracks every pass.
TEST_P(LineRebuildTest, MakesEveryLineAsTheWholeMapPlacesIt) {
    const RebuildCase& c = GetParam();
    PrepDir run;
    for (const auto& [name, text] : c.files) run.dir.write(name, text);
    const PrepFiles files{temporary_name, scratch_name, "prog.HLL"};
    LineMap whole;
    whole.files = {"prog.hll"};
    PrepRecord whole_record;
    const std::string prepared = prepare_source(c.program, files, run.directory, &whole, &whole_record);
    LineMap segments;
    segments.files = {"prog.hll"};
    segments.segments_only = true;
    PrepRecord record;
    // With uses off the record still has to carry the defines and macros the rebuild needs, while
    // both lists of uses stay empty, as checked below.
    record.uses = false;
    // Lines are compared by number from here on, which means nothing unless both runs prepared the
    // same text, so a difference ends the test.
    ASSERT_EQ(prepare_source(c.program, files, run.directory, &segments, &record), prepared);
    ASSERT_EQ(segments.line_count(), whole.line_count());
    EXPECT_TRUE(record.define_uses.empty() && record.macro_uses.empty());

    const std::optional<std::string> library = run.directory.read_text(macro_library_name);
    // The inputs view the text held in library, which therefore has to outlive them. The library's
    // file index is taken from the first macro recorded, and is -1 when there is none.
    const RebuildInputs inputs{segments, record.defines,
                               library ? std::optional<std::string_view>(*library) : std::nullopt,
                               record.macros.empty() ? -1 : record.macros.front().at.file, run.directory};
    PieceReader pieces(prepared);
    std::string_view piece;
    // Line numbers here count pieces, so a physical line too long for one piece takes several
    // numbers.
    for (int32_t line = 1; pieces.next(piece); ++line) {
        SCOPED_TRACE("line " + std::to_string(line) + ": " + std::string(piece));
        const LineOrigin origin = whole.origin(line);
        EXPECT_EQ(segments.origin(line).file, origin.file);
        EXPECT_EQ(segments.origin(line).line, origin.line);
        const uint32_t segment = segments.piece_segments.at(static_cast<uint32_t>(line - 1));
        const SegmentStart start = segments.segment_starts[segment];
        const std::string name = segments.files.at(static_cast<std::size_t>(start.file));
        // The program itself is not among the case's files, so its name is told apart first.
        const std::string text = name == "prog.hll" ? c.program : c.files.at(name);
        // Only the one physical line where the segment starts is handed over; everything else must
        // come from the inputs.
        const auto rebuilt = rebuild_segment(inputs, segment, line_of_text(text, start.line));
        ASSERT_TRUE(rebuilt);
        ASSERT_TRUE(rebuilt->first_line > 0);
        const int32_t rebuilt_line = rebuilt->first_line + static_cast<int32_t>(segments.piece_segments.rank(static_cast<uint32_t>(line - 1)));
        PieceReader rebuilt_pieces(rebuilt->text);
        std::string_view rebuilt_piece;
        for (int32_t n = 0; n < rebuilt_line; ++n) ASSERT_TRUE(rebuilt_pieces.next(rebuilt_piece));
        EXPECT_EQ(rebuilt_piece, piece);
        const auto size = static_cast<int32_t>(piece.size());
        // Tries an empty range, a single byte and the rest of the piece from every position. At
        // begin == size the middle range reaches one byte past the piece, and the maps must agree
        // there too.
        for (int32_t begin = 0; begin <= size; ++begin)
            for (const int32_t end : {begin, begin + 1, size}) {
                const OriginalRange expected = whole.original(line, begin, end);
                const OriginalRange made = rebuilt->lines.original(rebuilt_line, begin, end);
                EXPECT_TRUE(made.file == expected.file && made.line == expected.line && made.begin == expected.begin &&
                            made.end == expected.end)
                    << "bytes " << begin << " to " << end;
            }
    }
}

// What a map of segments only and the record beside it hold, as text.
std::string segments_text(const LineMap& map, const PrepRecord& record) {
    auto range = [](const OriginalRange& at) {
        return " " + std::to_string(at.file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.begin) + "-" +
               std::to_string(at.end);
    };
    std::string text;
    for (const std::string& file : map.files) text += "file " + file + "\n";
    for (uint32_t segment = 0; segment < map.segment_starts.size(); ++segment) {
        const SegmentStart start = map.segment_starts[segment];
        text += "segment " + std::to_string(start.file) + ":" + std::to_string(start.line) + ":" +
                std::to_string(start.column) + "\n";
    }
    text += "lines of segments";
    // Pieces made from the same segment repeat its number.
    for (uint32_t piece = 0; piece < map.piece_segments.size(); ++piece)
        text += " " + std::to_string(map.piece_segments.at(piece));
    text += "\nsubstituted from segment " + std::to_string(map.first_substituted_segment) + "\n";
    for (const IncludeRecord& include : record.includes)
        text += "include " + include.name + range(include.directive) + " file " + std::to_string(include.file) + "\n";
    for (const DefineRecord& define : record.defines)
        text += "define " + define.name + " " + define.value + range(define.at) + range(define.line) + "\n";
    for (const MacroRecord& macro : record.macros)
        text += "macro " + macro.name + range(macro.at) + "\n";
    return text;
}

// The passes run together over the lines of the program keep the same
// segments as the passes one after another, which a stop in the pipeline runs.
TEST_P(LineRebuildTest, ThePipelineKeepsTheSegmentsOfThePassesOneAfterAnother) {
    const RebuildCase& c = GetParam();
    PrepDir run;
    for (const auto& [name, text] : c.files) run.dir.write(name, text);
    LineMap pipeline;
    pipeline.files = {"prog.hll"};
    pipeline.segments_only = true;
    PrepRecord pipeline_record;
    pipeline_record.uses = false;
    const std::string prepared =
        prepare_source(c.program, {temporary_name, scratch_name, "prog.HLL"}, run.directory, &pipeline, &pipeline_record);

    LineMap passes;
    passes.files = {"prog.hll"};
    passes.segments_only = true;
    PrepRecord passes_record;
    passes_record.uses = false;
    std::string text = expand_includes(c.program, run.directory, run.stop, &passes, &passes_record);
    text = substitute_defines(text, "prog.HLL", run.stop, &passes, &passes_record);
    if (const auto library = run.directory.locate(macro_library_name)) {
        // The library joins the list after the includes have been added, and before its index, the
        // last one, is passed on. In a program without includes that index is 1.
        passes.files.push_back(run.directory.display_name_of_located(*library));
        text = expand_macros(text, *run.directory.read_text(macro_library_name), run.stop, &passes, &passes_record,
                             static_cast<int32_t>(passes.files.size() - 1));
    }
    // Flattening comes last, so it also splits statements that came out of macro bodies.
    text = flatten_expressions(text, run.stop, &passes);
    ASSERT_EQ(prepared, text);
    EXPECT_EQ(segments_text(pipeline, pipeline_record), segments_text(passes, passes_record));
}

// One call gives two lines: twice(var1, 2) becomes "var1 = 2" and "var1 = var1 * 2", so a segment
// has to answer for more than one prepared line.
const std::string rebuild_library = "#start_macro\ntwice(p, q)\np = q\np = p * 2\n#end_macro\n";
const std::string blanks_past_a_piece(300, ' ');

INSTANTIATE_TEST_SUITE_P(
    Programs, LineRebuildTest,
    ::testing::Values(
        RebuildCase{"DefinesAndTheirSection", "#define K 3\n; three\n\n#define jj var4\nvar1 = K\njj = K * 2 + var1\n", {}},
        // The rest of a directive's line after the included text is a segment of
        // its own; an include file's last line takes its line end from the directive's.
        RebuildCase{"IncludesInTheMiddleOfLines",
                    "a #include \"f.inc\" var1 = 2 * var2 + 1\n#include \"f.inc\"\nb\n#include \"h.inc\"\n",
                    {{"f.inc", "x\n  #include \"sub\\G.INC\" delay(3)\ny\n"}, {"sub/g.inc", "g\n"},
                     {"h.inc", "var1 = 2 * var3 - var1"}}},
        RebuildCase{"MacroCalls", "#define two 2\nx\ntwice(var1, two)\n  twice(var2 , var3) ; c\n",
                    {{"hll/system.lib", rebuild_library}}},
        RebuildCase{"FlattenedStatements", "x\nvar7 = var3 * 2.5 + var1\n\tvar1=(var2-var3)/table_(var4)\n", {}},
        RebuildCase{"LongLines",
                    "#define n 7\nvar1 = n" + blanks_past_a_piece + "+ var2 * n\n" + blanks_past_a_piece + "delay(n)" + blanks_past_a_piece +
                        "\n" + std::string(400, 'a') + "\n",
                    {}},
        RebuildCase{"LastLineWithoutLineEnd", "a\nvar1 = var2 * 2 + 1", {}},
        // Blank lines after a "#define" wait until the next line shows where the section ends.
        RebuildCase{"BlankLinesInTheDefineSection", "\n#define k 1\n\n  ; note\n#define m k\n\n\nvar1 = m\n\n", {}},
        RebuildCase{"OnlyDefinesAndBlankLines", "#define k 1\n\n\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::prep
