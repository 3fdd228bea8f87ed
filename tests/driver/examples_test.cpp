// The programs shipped in examples/ compile without a single error or warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver/run.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The directory iterator gives no set order, so the names are sorted to keep the order of the
// tests the same on each machine.
std::vector<std::string> example_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VORN_EXAMPLES))
        if (entry.path().extension() == ".hll") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, CompilesCleanly) {
    const std::string file_name = GetParam() + ".hll";
    std::ifstream in(fs::path(VORN_EXAMPLES) / file_name, std::ios::binary);
    testing::TempDir dir;
    // The program is copied byte for byte into a temporary folder, so the files the run writes
    // never land among the examples.
    dir.write(file_name, std::string(std::istreambuf_iterator<char>(in), {}));
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.start_time = testing::epoch_start_time();

    EXPECT_EQ(run(GetParam(), environment), 0);
    const std::string log = dir.read("WINDOWS.TXT");
    // The spaces before each 0 are part of the match: a count of 10 would put a 1 there and fail.
    EXPECT_NE(log.find("    0 Warnings\n    0 Errors\n"), std::string::npos) << log;
    EXPECT_TRUE(dir.exists("VORNCOK.TMP")) << log;
    EXPECT_FALSE(dir.exists("VORNCERR.TMP")) << log;
    EXPECT_FALSE(dir.exists("VORNCWRN.TMP")) << log;
    // An empty program already gives 54 bytes, a 50-byte header and the 4-byte PLC entry, so a
    // compiled example must be larger.
    EXPECT_GT(dir.read(GetParam() + ".LOD").size(), 54u) << "no instruction beyond the PLC entry";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(example_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn
