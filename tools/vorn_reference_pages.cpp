// vorn_reference_pages [--check] MARKDOWN MANPAGE MESSAGES: writes the language
// reference page and the vorn(7) manual page made from the keyword reference
// and the message page made from the message explanations, or, with --check,
// tells whether the files hold exactly what would be written.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "output/message_explanations.h"
#include "reference/reference_pages.h"

namespace {

constexpr std::string_view regenerate =
    "regenerate them from the source folder with: build/vorn_reference_pages docs/language.md man/vorn.7 docs/messages.md\n";

// A file that cannot be opened reads as empty text, so --check reports a missing page as stale.
std::string read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 5 && std::string_view(argv[1]) == "--check";
    if (argc != 4 && !check) {
        std::cerr << "Usage: vorn_reference_pages [--check] MARKDOWN_FILE MAN_FILE MESSAGES_FILE\n";
        return 2;
    }
    const std::pair<const char*, std::string> pages[] = {{argv[argc - 3], vorn::language_reference_markdown()},
                                                         {argv[argc - 2], vorn::language_reference_man_page()},
                                                         {argv[argc - 1], vorn::message_page_markdown()}};
    if (!check) {
        for (const auto& [path, text] : pages)
            if (!write(path, text)) {
                std::cerr << "vorn_reference_pages: cannot write " << path << "\n";
                return 1;
            }
        return 0;
    }
    bool current = true;
    for (const auto& [path, text] : pages)
        if (read(path) != text) {
            std::cerr << path << " is stale: it is not what the keyword reference and the message explanations make.\n";
            current = false;
        }
    if (!current) std::cerr << regenerate;
    return current ? 0 : 1;
}
