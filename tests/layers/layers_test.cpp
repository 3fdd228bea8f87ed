// The folders of src/ are layers: a file includes from its own folder or from a
// folder below it, never from one above or beside it. Read from the #include
// lines of every source file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Each folder with the folders it may include from (besides itself).
const std::map<std::string, std::set<std::string>> layers_below = {
    {"platform", {}},
    {"output", {"platform"}},
    {"lex", {"output", "platform"}},
    {"prep", {"output", "platform"}},
    {"compile", {"lex", "output", "platform"}},
    {"stmt", {"compile", "lex", "output", "platform"}},
    {"motion", {"compile", "lex", "output", "platform"}},
    {"reference", {"stmt", "motion", "compile", "lex", "output", "platform"}},
    {"decompile", {"stmt", "motion", "compile", "prep", "lex", "output", "platform"}},
    {"driver", {"reference", "stmt", "motion", "compile", "prep", "lex", "output", "platform"}},
};

// The folders the project's own #include lines of a file name ("lex/scanner.h" names lex).
std::vector<std::string> included_folders(const fs::path& file) {
    std::vector<std::string> folders;
    std::ifstream in(file);
    const std::string directive = "#include \"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(directive, 0) != 0) continue;
        const std::string name = line.substr(directive.size());
        const size_t slash = name.find('/');
        if (slash != std::string::npos) folders.push_back(name.substr(0, slash));
    }
    return folders;
}

TEST(Layers, EveryIncludePointsToTheOwnFolderOrALowerOne) {
    const fs::path sources = VORN_SOURCES;
    std::vector<std::string> wrong;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == sources) continue;  // main.cpp stands on top
        const std::string folder = entry.path().parent_path().filename().string();
        const auto layer = layers_below.find(folder);
        if (layer == layers_below.end()) {
            wrong.push_back(folder + " (a folder without a layer)");
            continue;
        }
        ++files;
        for (const std::string& included : included_folders(entry.path()))
            if (included != folder && !layer->second.contains(included))
                wrong.push_back(fs::relative(entry.path(), sources).string() + " includes from " + included);
    }
    EXPECT_GT(files, 0) << "no sources found under " << sources;
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
}  // namespace vorn
