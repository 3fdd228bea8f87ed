#include "prep/prep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(PrepareSource, PassesRunInOrder) {
    PrepDir run;
    run.dir.write("defs.inc", "LIMIT(var9)\n");
    run.dir.write("hll/system.lib", "#start_macro\nlimit(v)\nv = v * 2 + 1\n#end_macro\n");
    EXPECT_EQ(prepare_source("#define K 3\n#include \"defs.inc\"\nVar1 = K\n", files, run.directory),
              "#define k 3\n#include \"defs.inc\"\nvar121 = var9 * 2\nvar122 = var121 + 1\nvar9 = var122\n\n"
              "var1 = 3\n");
}

TEST(PrepareSource, WithoutLibraryTextIsKept) {
    PrepDir run;
    const std::string program = std::string("limit(var9)\n") + std::string(300, 'a') + std::string("\0\xff\n", 3);
    EXPECT_EQ(prepare_source(program, files, run.directory), program);
}

TEST(PrepareSource, TemporaryFileThatCannotBeCreated) {
    PrepDir run;
    std::filesystem::create_directory(run.dir.path() / temporary_name);
    EXPECT_EQ(run.fatal_log([&] { prepare_source("x\n", files, run.directory); }),
              "\n\n ERROR: Unable to create temporary file!\n\n");
}

TEST(PrepareSource, FlatteningFailureLeavesEarlierPassesOutput) {
    PrepDir run;
    std::string expression = "x = a";
    for (int i = 0; i < 50; ++i) expression += "+a";
    const std::string program = "Y = 1 ; first\n" + expression + "\n";
    run.fatal_log([&] { prepare_source(program, files, run.directory); });
    EXPECT_EQ(run.dir.read(temporary_name), "y = 1 \n" + expression + "\n");
    EXPECT_EQ(run.dir.read(scratch_name), "y = 1 \n");
}

TEST(PrepareSource, DefineFailureDeletesFiles) {
    PrepDir run;
    run.dir.write(scratch_name, "stale");
    run.fatal_log([&] { prepare_source("x = 1\n#define a 1\n", files, run.directory); });
    EXPECT_FALSE(run.dir.exists(temporary_name));
    EXPECT_FALSE(run.dir.exists(scratch_name));
}

}  // namespace
}  // namespace vorn::prep
