// vorn_reference_pages [--check] MARKDOWN MANPAGE: writes the language reference
// page and the vorn(7) manual page made from the keyword reference, or, with
// --check, tells whether the files hold exactly what would be written.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "reference/reference_pages.h"

namespace {

constexpr std::string_view regenerate =
    "regenerate both from the source folder with: build/vorn_reference_pages docs/language.md man/vorn.7\n";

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
    // Four arguments count only with --check in front; another first word leads to the usage
    // message and status 2, which keeps a wrong call apart from a stale or unwritable page (status
    // 1).
    const bool check = argc == 4 && std::string_view(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "Usage: vorn_reference_pages [--check] MARKDOWN_FILE MAN_FILE\n";
        return 2;
    }
    // Counted from the end, the two paths are found the same way with and without --check.
    const char* markdown_path = argv[argc - 2];
    const char* man_path = argv[argc - 1];
    const std::string markdown = vorn::language_reference_markdown();
    const std::string man_page = vorn::language_reference_man_page();
    if (!check) {
        // The && stops at the first failure: when the Markdown page cannot be written, the manual
        // page is left untouched.
        if (write(markdown_path, markdown) && write(man_path, man_page)) return 0;
        std::cerr << "vorn_reference_pages: cannot write " << markdown_path << " or " << man_path << "\n";
        return 1;
    }
    bool current = true;
    // The pairs hold pointers, so the page texts are not copied. The loop goes on after a stale
    // page so that both get named, and the advice follows once.
    for (const auto& [path, text] : {std::pair{markdown_path, &markdown}, std::pair{man_path, &man_page}})
        if (read(path) != *text) {
            std::cerr << path << " is stale: it is not what the keyword reference makes.\n";
            current = false;
        }
    if (!current) std::cerr << regenerate;
    return current ? 0 : 1;
}
