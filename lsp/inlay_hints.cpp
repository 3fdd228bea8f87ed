/*
 * Builds the hints for a range of an open document in two passes. The first reads the text of each
 * line and names call arguments from the keyword reference, so it needs no compile result; the
 * second goes through the references in the view's result and adds the values of defines. Each
 * pass yields its own order, so the joined list is sorted by position at the end.
 */
#include "inlay_hints.h"

#include <algorithm>

#include "keyword_arguments.h"
#include "line_context.h"

namespace vorn::lsp {

namespace {

constexpr size_t max_shown_value = 24;  // bytes of a define's value in its hint

void add_argument_names(const SourceText& text, int32_t line, std::vector<InlayHint>& hints) {
    for (const CallArguments& call : calls_in(text.line(line))) {
        const KeywordReference* keyword = find_keyword_reference(call.name.text);
        if (!keyword || keyword->arguments.size() < 2) continue;
        for (size_t place = 0; place < call.arguments.size(); ++place) {
            const CallArguments::Span span = call.arguments[place];
            const ArgumentReference* argument = argument_at(*keyword, static_cast<int32_t>(place));
            // Skips a place past the last argument of a keyword without a repeating group, and an
            // empty argument, as the middle one in "a, , b".
            if (!argument || span.begin == span.end) continue;
            hints.push_back({{line, text.utf16_column(line, span.begin)}, std::string(argument->name) + ":",
                             InlayHintKind::parameter});
        }
    }
}

std::string shown_value(std::string_view value) {
    const size_t begin = value.find_first_not_of(" \t");
    value = begin == std::string_view::npos ? std::string_view() : value.substr(begin);
    // A value of 24 bytes is shown whole; one of 25 keeps its first 24, followed by "...".
    if (value.size() <= max_shown_value) return "= " + std::string(value);
    return "= " + std::string(value.substr(0, max_shown_value)) + "...";
}

}  // namespace

std::vector<InlayHint> inlay_hints(const DocumentView& view, Range range) {
    const SourceText& text = view.document.text;
    std::vector<InlayHint> hints;
    // A range that ends at the start of a line leaves that line out.
    const int32_t end_line = range.end.character == 0 && range.end.line > range.start.line ? range.end.line - 1 : range.end.line;
    // An end beyond the text is held to its last line; both passes use this bound.
    const int32_t last = std::min(end_line, text.line_count() - 1);
    for (int32_t line = std::max(range.start.line, 0); line <= last; ++line) add_argument_names(text, line, hints);
    if (view.result && view.file >= 0)
        for (const SymbolReference& reference : view.result->references) {
            const auto& symbols = view.result->symbols;
            if (reference.at.file != view.file || reference.symbol < 0 ||
                reference.symbol >= static_cast<int32_t>(symbols.size()))
                continue;
            const Symbol& define = symbols[static_cast<size_t>(reference.symbol)];
            // References count lines from 1, the range from 0.
            const int32_t line = reference.at.line - 1;
            if (define.kind != vorn::SymbolKind::define || line < range.start.line || line > last) continue;
            hints.push_back({{line, text.utf16_column(line, reference.at.end)}, shown_value(define.detail),
                             InlayHintKind::value});
        }
    std::stable_sort(hints.begin(), hints.end(), [](const InlayHint& a, const InlayHint& b) { return a.at < b.at; });
    return hints;
}

}  // namespace vorn::lsp
