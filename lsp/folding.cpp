#include "folding.h"

#include <algorithm>

#include "line_context.h"
#include "symbol_lookup.h"

namespace vorn::lsp {

namespace {

bool is_comment_line(std::string_view line) {
    const size_t begin = line.find_first_not_of(" \t\r");
    return begin != std::string_view::npos && line[begin] == ';';
}

// A region folds from its first line to the line before the one that closes it
// (for a comment block, the first line after it).
void add_region(std::vector<FoldingRange>& ranges, int32_t start, int32_t closing, bool comment = false) {
    if (closing - 1 > start) ranges.push_back({start, closing - 1, comment});
}

}  // namespace

std::vector<FoldingRange> folding_ranges(const DocumentView& view) {
    const SourceText& text = view.document.text;
    std::vector<FoldingRange> ranges;
    std::vector<int32_t> open_ifs, open_whiles;
    int32_t comment_start = -1;
    for (int32_t line = 0; line < text.line_count(); ++line) {
        const std::string_view content = text.line(line);
        if (is_comment_line(content)) {
            if (comment_start < 0) comment_start = line;
            continue;
        }
        if (comment_start >= 0) add_region(ranges, comment_start, line, true);
        comment_start = -1;
        switch (statement_code_of(content)) {
            case TokenKind::IF: open_ifs.push_back(line); break;
            case TokenKind::ELSE:
                if (!open_ifs.empty()) add_region(ranges, open_ifs.back(), line), open_ifs.back() = line;
                break;
            case TokenKind::ENDIF:
                if (!open_ifs.empty()) add_region(ranges, open_ifs.back(), line), open_ifs.pop_back();
                break;
            case TokenKind::WHILE: open_whiles.push_back(line); break;
            case TokenKind::WEND:
                if (!open_whiles.empty()) add_region(ranges, open_whiles.back(), line), open_whiles.pop_back();
                break;
            default: break;
        }
    }
    if (comment_start >= 0) add_region(ranges, comment_start, text.line_count(), true);
    // A label's region reaches the line before its end, which stays visible.
    if (view.result && view.file >= 0)
        for (const Symbol& symbol : view.result->symbols) {
            if (symbol.at.file != view.file || !is_label(symbol.kind)) continue;
            const int32_t start = symbol.at.line - 1;
            const int32_t last = symbol.extent.end_line > 0 ? symbol.extent.end_line - 1 : text.line_count() - 1;
            for (int32_t line = start + 1; line <= last && line < text.line_count(); ++line)
                if (statement_code_of(text.line(line)) == TokenKind::END) {
                    add_region(ranges, start, line);
                    break;
                }
        }
    std::sort(ranges.begin(), ranges.end(), [](const FoldingRange& a, const FoldingRange& b) {
        return a.start_line != b.start_line ? a.start_line < b.start_line : a.end_line > b.end_line;
    });
    return ranges;
}

}  // namespace vorn::lsp
