#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/text_lines.h"
#include "support/temp_dir.h"

namespace vorn::platform {
namespace {

// Every line read where it stands is the line of the whole text as text mode
// reads it, from disk and from an overlay: lines past several starts, one longer
// than a read's block, CRs that stay and one that goes, a last line without line end.
TEST(TextLines, ReadsEachLineAsTheWholeTextHoldsIt) {
    std::string bytes = "one\r\ntwo\rthree\r\r\n\r\n";
    for (int n = 4; n < 200; ++n) bytes += n == 70 ? std::string(150000, 'x') + "\r\n" : "line " + std::to_string(n) + "\n";
    bytes += "last\r";
    testing::TempDir dir;
    dir.write("a.hll", bytes);
    const SourceOverlay overlay{{"b.hll", bytes}};
    const Directory on_disk(dir.path());
    const Directory overlaid = Directory::read_only(dir.path(), overlay);
    for (const auto& [directory, name] : {std::pair{&on_disk, "a.hll"}, std::pair{&overlaid, "b.hll"}}) {
        const std::string text = *directory->read_text(name);
        TextLines lines(*directory, *directory->locate(name));
        std::size_t start = 0;
        int32_t line = 1;
        for (; start < text.size(); ++line) {
            const std::size_t line_end = text.find('\n', start);
            const std::size_t end = line_end == std::string::npos ? text.size() : line_end + 1;
            EXPECT_EQ(lines.line(line), text.substr(start, end - start)) << name << " line " << line;
            start = end;
        }
        EXPECT_EQ(line, 201);
        EXPECT_EQ(lines.line(line), std::nullopt);
        EXPECT_EQ(lines.line(0), std::nullopt);
    }
}

}  // namespace
}  // namespace vorn::platform
