#include "prep/prep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "prep/defines.h"
#include "prep/flatten.h"
#include "prep/macros.h"
#include "prep/pieces.h"
#include "prep_fixture.h"

namespace vorn::prep {
namespace {

const PrepFiles files{temporary_name, scratch_name, "prog.HLL"};

TEST(PrepareSource, RoadOfOneStatement) {
    PrepDir run;
    run.dir.write(scratch_name, "stale");
    const std::string expected = "var121 = var3 * 2.5\nvar122 = var121 + var1\nvar7 = var122\n";
    EXPECT_EQ(prepare_source("VAR7 = var3 * 2.5 + var1 ; note\n", files, run.directory), expected);
    EXPECT_EQ(run.dir.read(temporary_name), "");  // the driver writes the program there only if the run keeps it
    EXPECT_FALSE(run.dir.exists(scratch_name));
}

// The macro call stands in the include file, so it is expanded only if inclusion comes first. Its
// body becomes "var9 = var9 * 2 + 1", which has two operations and still has to be flattened
// afterwards.
TEST(PrepareSource, PassesRunInOrder) {
    PrepDir run;
    run.dir.write("defs.inc", "LIMIT(var9)\n");
    run.dir.write("hll/system.lib", "#start_macro\nlimit(v)\nv = v * 2 + 1\n#end_macro\n");
    EXPECT_EQ(prepare_source("#define K 3\n#include \"defs.inc\"\nVar1 = K\n", files, run.directory),
              "#define k 3\n#include \"defs.inc\"\nvar121 = var9 * 2\nvar122 = var121 + 1\nvar9 = var122\n\n"
              "var1 = 3\n");
}

// Names of include files and of the library may differ from the disk in the
// case of every part, as on the controller's own system.
TEST(PrepareSource, FindsIncludeFilesAndTheLibraryIgnoringTheCaseOfEveryFolder) {
    PrepDir run;
    run.dir.write("sub/defs.inc", "LIMIT(var9)\n");
    run.dir.write("Hll/System.Lib", "#start_macro\nlimit(v)\nv = 2\n#end_macro\n");
    EXPECT_EQ(prepare_source("#include \"SUB\\DEFS.INC\"\n", files, run.directory),
              "#include \"sub\\defs.inc\"\nvar9 = 2\n\n");
}

// With no hll/system.lib in the directory, the call limit(var9) stays as text. The line longer
// than 255 characters, its trailing blanks and the bytes 0 and 0xff must come through unchanged
// too.
TEST(PrepareSource, WithoutLibraryTextIsKept) {
    PrepDir run;
    const std::string program =
        std::string("limit(var9)\n") + std::string(255, 'a') + " \t \n" + std::string("\0\xff\n", 3);
    EXPECT_EQ(prepare_source(program, files, run.directory), program);
}

std::string repeated(std::string_view line, std::size_t count) {
    std::string text;
    text.reserve(line.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += line;
    return text;
}

// Small texts that multiply themselves past the size the prepared program may
// reach (1 MB here): each pass stops at the line whose expansion passes it.
struct RunawayCase {
    const char* name;
    std::function<void(const FatalStop&)> pass;
    std::string message;
};

TEST(PrepareSource, TextThatMultipliesItselfStops) {
    constexpr std::size_t limit = std::size_t{1} << 20;
    // 240 bytes from each two-byte line "a": a names 20 b's, b eleven characters.
    const std::string nested_defines =
        "#define a b+b+b+b+b+b+b+b+b+b+b+b+b+b+b+b+b+b+b+b\n#define b ccccccccccc\n" +
        repeated("a\n", limit / 240 + 1);
    // A macro of a thousand lines of 200 characters, called a little more often than fits.
    const std::string big_macro =
        "#start_macro\nbig\n" + repeated(std::string(200, 'x') + "\n", 1000) + "#end_macro\n";
    // 1048576 / 201000 is 5, so there are 6 calls and 1206000 bytes: above the limit, yet below
    // twice the limit as the second run needs.
    const std::string calls = repeated("big\n", limit / 201000 + 1);
    // 25 additions under 200 blanks: 26 statements of over 200 bytes each from a 254-byte line.
    std::string sum = std::string(200, ' ') + "x=a";
    while (sum.size() < 253) sum += "+a";
    // 1048576 / 5200 is 201, so there are 202 lines, and 202 * 26 * 200 = 1050400 bytes is already
    // past the limit.
    const std::string sums = repeated(sum + "\n", limit / (26 * 200) + 1);
    const RunawayCase cases[] = {
        {"nested defines", [&](const FatalStop& stop) { substitute_defines(nested_defines, "prog.HLL", stop); },
         "\na\nERROR: Program larger than 1 MB after #define substitution.\n"},
        {"macro calls", [&](const FatalStop& stop) { expand_macros(calls, big_macro, stop); },
         "\n ERROR: Program larger than 1 MB after macro expansion: \nbig\n\n\n"},
        {"flattening", [&](const FatalStop& stop) { flatten_expressions(sums, stop); },
         "\n ERROR: Program larger than 1 MB after flattening: \n" + sum + "\n\n\n"},
    };
    for (const RunawayCase& runaway : cases) {
        SCOPED_TRACE(runaway.name);
        PrepDir run;
        const FatalStop stop(temporary_name, scratch_name, run.directory, limit);
        EXPECT_EQ(run.fatal_log([&] { runaway.pass(stop); }), runaway.message);
        // Given twice the room, the same text passes.
        const FatalStop roomier(temporary_name, scratch_name, run.directory, 2 * limit);
        // Shows that the size alone caused the stop, and not some other fault in the text.
        EXPECT_NO_THROW(runaway.pass(roomier));
    }
}

TEST(PrepareSource, ThePreparedProgramMayGrowTo256MB) {
    PrepDir run;
    // The limit itself is still allowed and one byte more is not. The check takes a size, so no
    // text of 256 MB has to be built.
    EXPECT_EQ(run.stop.beyond_size_limit(max_prepared_size, "flattening"), std::nullopt);
    EXPECT_EQ(run.stop.beyond_size_limit(max_prepared_size + 1, "flattening"),
              "Program larger than 256 MB after flattening");
}

TEST(PrepareSource, TemporaryFileThatCannotBeCreated) {
    PrepDir run;
    // A directory that already has the temporary file's name keeps a file from being created
    // there.
    std::filesystem::create_directory(run.dir.path() / temporary_name);
    EXPECT_EQ(run.fatal_log([&] { prepare_source("x\n", files, run.directory); }),
              "\n\n ERROR: Unable to create temporary file!\n\n");
}

TEST(PrepareSource, FlatteningFailureLeavesEarlierPassesOutput) {
    PrepDir run;
    std::string expression = "x = a";
    for (int i = 0; i < 50; ++i) expression += "+a";
    const std::string program = "Y = 1 ; first\n" + expression + "\n";
    // The temporary file keeps the output of the earlier passes, with "; first" removed and both
    // lines present. The scratch file has just the line before the one that could not be
    // flattened.
    run.fatal_log([&] { prepare_source(program, files, run.directory); });
    EXPECT_EQ(run.dir.read(temporary_name), "y = 1 \n" + expression + "\n");
    EXPECT_EQ(run.dir.read(scratch_name), "y = 1 \n");
}

TEST(PrepareSource, DefineFailureDeletesFiles) {
    PrepDir run;
    run.dir.write(scratch_name, "stale");
    // The ending that fatal_log expects does not ask for deletion, so both files must already be
    // gone when the exception arrives, the stale scratch file included.
    run.fatal_log([&] { prepare_source("x = 1\n#define a 1\n", files, run.directory); });
    EXPECT_FALSE(run.dir.exists(temporary_name));
    EXPECT_FALSE(run.dir.exists(scratch_name));
}

}  // namespace
}  // namespace vorn::prep
