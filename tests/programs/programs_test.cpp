// End-to-end programs: each folder below tests/programs holds prog.hll (and any
// include or library files it needs) and expected/ with the listing, the log and
// vorndump's dump of the download file. VORN_REBASE=1 rewrites the expectations after a
// deliberate change; review their diff like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run.h"
#include "output/download_dump.h"
#include "platform/path_names.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// vorndump's view of the download file, with whatever it finds wrong.
std::string readable_download(const std::string& bytes) {
    DownloadCheck check = check_download(bytes);
    for (const DownloadProblem& problem : check.problems) check.dump += describe(problem) + "\n";
    return check.dump;
}

std::vector<std::string> program_folders() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VORN_TEST_PROGRAMS))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A written file that differs from its expectation fails with the unified diff
// alone (- expected, + written), not with both whole files.
void expect_same_text(const std::string& what, const std::string& expected, const std::string& actual) {
    if (actual == expected) return;
    ADD_FAILURE() << what << " differs from its expectation (- expected, + written; VORN_REBASE=1 rewrites it):\n"
                  << ::testing::internal::edit_distance::CreateUnifiedDiff(lines_of(expected), lines_of(actual));
}

class ProgramTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramTest, CompilesToItsExpectedFiles) {
    const fs::path folder = fs::path(VORN_TEST_PROGRAMS) / GetParam();
    testing::TempDir dir;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::path relative = fs::relative(entry.path(), folder);
        if (entry.is_regular_file() && *relative.begin() != "expected")
            dir.write(platform::utf8_from_path(relative), read_file(entry.path()));
    }
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.start_time = testing::epoch_start_time();
    const int status = run("prog", environment);

    const std::pair<std::string, std::string> outputs[] = {
        {"prog.LST", dir.read("prog.LST")},
        {"WINDOWS.TXT", dir.read("WINDOWS.TXT")},
        {"prog.LOD.dump", "exit status " + std::to_string(status) + "\n" + readable_download(dir.read("prog.LOD"))},
    };
    const bool rebase = std::getenv("VORN_REBASE") != nullptr;
    for (const auto& [name, actual] : outputs) {
        const fs::path expected = folder / "expected" / name;
        if (rebase) write_file(expected, actual);
        expect_same_text(GetParam() + "/" + name, read_file(expected), actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTest, ::testing::ValuesIn(program_folders()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn
