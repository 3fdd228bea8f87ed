#include "prep/includes.h"

#include <cstdio>
#include <unordered_map>

#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr std::string_view kDirective = "#include";

// Where a piece comes from, for the message of a directive that cannot be parsed.
struct Origin {
    int main_line;                 // piece number in the main source, 0 inside an include file
    std::string_view include_name; // the include file being read
};

class IncludeExpander {
public:
    IncludeExpander(const platform::Directory& directory, const FatalStop& stop, std::size_t size_hint)
        : directory_(directory), stop_(stop) {
        out_.reserve(size_hint);
    }

    void expand_main(std::string_view source_text) {
        PieceReader pieces(source_text);
        std::string_view piece;
        for (int line = 1; pieces.next(piece); ++line) expand_piece(piece, Origin{line, {}}, 0);
    }

    std::string take_output() { return std::move(out_); }

private:
    // Copies one piece, expanding each directive in it, in order.
    void expand_piece(std::string_view piece, const Origin& origin, int depth) {
        std::size_t cursor = 0;
        while (cursor < piece.size()) {
            std::string_view rest = piece.substr(cursor);
            std::size_t directive = contains(rest, "#") ? find_ignoring_case(rest, kDirective) : rest.npos;
            std::size_t comment = rest.find(';');
            if (directive == std::string_view::npos || comment < directive) {
                out_ += rest;
                return;
            }
            if (directive > 0) {
                out_ += rest.substr(0, directive);
                out_ += '\n';
            }
            std::size_t open = rest.find('"', directive + kDirective.size());
            std::size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
            if (close == std::string_view::npos) fail_directive(piece, origin);

            out_ += rest.substr(directive, close + 1 - directive);  // the echo
            out_ += '\n';
            expand_file(rest.substr(open + 1, close - open - 1), depth + 1);
            cursor += close + 1;
        }
    }

    void expand_file(std::string_view name, int depth) {
        const std::string* text = depth <= kMaxIncludeDepth ? read(name) : nullptr;
        if (!text)
            stop_.leaving("\n ERROR: Unable to open INCLUDE FILE " + std::string(name) + "! \n\n", out_);
        PieceReader pieces(*text);
        std::string_view piece;
        while (pieces.next(piece)) expand_piece(piece, Origin{0, name}, depth);
    }

    // The file's text, read once per run however often it is included.
    const std::string* read(std::string_view name) {
        if (name.size() > kMaxIncludeNameLength || name.find('\0') != std::string_view::npos)
            return nullptr;
        std::string key(name);
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            auto text = directory_.read_text(name);
            if (!text) return nullptr;
            found = texts_.emplace(std::move(key), std::move(*text)).first;
        }
        return &found->second;
    }

    [[noreturn]] void fail_directive(std::string_view piece, const Origin& origin) {
        std::string log = " \n " + std::string(piece) + "\n";
        if (origin.main_line > 0) {
            char number[32];
            std::snprintf(number, sizeof number, "%03d", origin.main_line);
            log += " ERROR: Fatal Error line " + std::string(number) + ".  Unable to do #include\n\n";
        } else {
            log += " ERROR: Fatal Error in " + std::string(origin.include_name) + ". Unable to do #include \n\n";
        }
        stop_.leaving(std::move(log), out_);
    }

    const platform::Directory& directory_;
    const FatalStop& stop_;
    std::string out_;
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace

std::string expand_includes(std::string_view source_text, const platform::Directory& directory,
                            const FatalStop& stop) {
    IncludeExpander expander(directory, stop, source_text.size());
    expander.expand_main(source_text);
    return expander.take_output();
}

}  // namespace vorn::prep
