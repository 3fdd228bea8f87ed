// The names a program's #include directives give, as the include pass reads
// them, whatever blocks the text arrives in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/include_directives.h"

namespace vorn::lsp {
namespace {

// Gives the text to one scanner in pieces of `block` bytes and collects the names it reports. The
// block must be above zero, or the loop would not advance. The last piece may be shorter, since
// substr stops at the end of the text. Each name is copied into a string, because the view is only
// sure to hold during the callback.
std::vector<std::string> names_in(const std::string& text, size_t block) {
    std::vector<std::string> names;
    IncludeDirectiveScanner scanner([&](std::string_view name) { names.emplace_back(name); });
    for (size_t at = 0; at < text.size(); at += block) scanner.feed(std::string_view(text).substr(at, block));
    return names;
}

TEST(IncludeDirectives, NamesAsTheIncludePassReadsThem) {
    // 79 characters is the longest name accepted. The last case adds an "x" to make 80, and that
    // name is dropped whole, not cut.
    const std::string longest(79, 'n');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
    };
    // In the open name case "g has no closing quote on its line, and the next #include has its
    // quote only on the line after. Neither gives a name, and scanning recovers in time for "i".
    const Case cases[] = {
        {"a directive", "main:\n#include \"axes.inc\"\nend\n", {"axes.inc"}},
        {"any case, indented, a comment after it", "  #INCLUDE \"A.inc\" ; axes\n", {"A.inc"}},
        {"glued to other text, blanks before the quote", "x#include  \"b\"\n", {"b"}},
        {"after a comment", "; #include \"c\"\nstart(1) ; see #include \"c\"\n", {}},
        {"two on a line, the second behind a comment", "#include \"d\" #include \"e\" ; #include \"f\"\n", {"d", "e"}},
        {"a name the line leaves open", "#include \"g\n#include\n\"h\"\n#include \"i\"\n", {"i"}},
        {"a partial directive word before the whole", "#inc#include \"j\"\n", {"j"}},
        {"the longest name and a longer one", "#include \"" + longest + "\"\n#include \"" + longest + "x\"\n", {longest}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(names_in(test.text, test.text.size()), test.names) << test.name;
        // One byte at a time puts a block border between every two characters, so the scanner has
        // to carry a half-read word, name or comment from one feed to the next.
        EXPECT_EQ(names_in(test.text, 1), test.names) << test.name << ", a byte at a time";
    }
}

}  // namespace
}  // namespace vorn::lsp
