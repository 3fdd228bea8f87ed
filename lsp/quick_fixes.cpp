#include "quick_fixes.h"

#include <set>

#include "driver/spelling.h"
#include "line_context.h"
#include "output/messages.h"
#include "symbol_lookup.h"

namespace vorn::lsp {

namespace {

bool is_message(const FileDiagnostic& diagnostic, Message message) {
    return diagnostic.code == static_cast<int32_t>(message);
}

// The word the diagnostic starts on, in the document's text.
std::optional<WordSpan> word_of(const DocumentView& view, const FileDiagnostic& diagnostic) {
    const SourceText& text = view.document.text;
    const int32_t line = diagnostic.range.start.line;
    const auto word = word_at(text.line(line), text.byte_column(line, diagnostic.range.start.character));
    return word && word->begin == text.byte_column(line, diagnostic.range.start.character) ? word : std::nullopt;
}

Range range_of_word(const DocumentView& view, int32_t line, const WordSpan& word) {
    const SourceText& text = view.document.text;
    return {{line, text.utf16_column(line, word.begin)}, {line, text.utf16_column(line, word.end)}};
}

// A word the compiler does not know that is a define's name misspelt ("FEDD" for FEED).
std::optional<CodeAction> define_for_misspelt(const DocumentView& view, const FileDiagnostic& diagnostic) {
    if (!view.result || !is_message(diagnostic, Message::INVALID_IDENTIFIER)) return std::nullopt;
    const auto word = word_of(view, diagnostic);
    if (!word) return std::nullopt;
    std::vector<std::string_view> names;
    for (const Symbol& symbol : view.result->symbols)
        if (symbol.kind == vorn::SymbolKind::define && defined_by_user(view, symbol)) names.push_back(symbol.name);
    const std::string_view found = closest(lower_case(word->text), names);
    if (found.empty()) return std::nullopt;
    for (const Symbol& symbol : view.result->symbols)
        if (symbol.kind == vorn::SymbolKind::define && symbol.name == found) {
            const std::string name = written_name(view, symbol);
            return CodeAction{"Replace with the define '" + name + "'", diagnostic, view.document.uri,
                              {range_of_word(view, diagnostic.range.start.line, *word), name}};
        }
    return std::nullopt;
}

// The closing word a structure lacks, on its own line with the opening line's
// indentation, before the end of the program it stands in.
std::optional<CodeAction> closing_for_structure(const DocumentView& view, const FileDiagnostic& diagnostic) {
    const bool endif = is_message(diagnostic, Message::MISSING_ENDIF);
    if (!endif && !is_message(diagnostic, Message::MISSING_WEND)) return std::nullopt;
    const SourceText& text = view.document.text;
    const int32_t opening = diagnostic.range.start.line;
    const std::string_view line = text.line(opening);
    const std::string indentation(line.substr(0, line.find_first_not_of(" \t")));
    int32_t before = opening + 1;
    while (before < text.line_count() && statement_code_of(text.line(before)) != TokenKind::END) ++before;
    const std::string word = endif ? "endif" : "wend";
    const Position at{before, 0};
    return CodeAction{"Insert '" + word + "'", diagnostic, view.document.uri,
                      {{at, at}, (before >= text.line_count() ? "\n" : "") + indentation + word + "\n"}};
}

// A label that call(, run_m_program( or stop_m_program( names and that the
// program lacks: a subroutine (or motion program) of that name at the end of the document.
std::optional<CodeAction> label_for_call(const DocumentView& view, const FileDiagnostic& diagnostic) {
    if (!is_message(diagnostic, Message::INVALID_IDENTIFIER) && !is_message(diagnostic, Message::INVALID_LABEL))
        return std::nullopt;
    const SourceText& text = view.document.text;
    const int32_t line = diagnostic.range.start.line;
    const auto call = enclosing_call(text.line(line), text.byte_column(line, diagnostic.range.start.character));
    if (!call) return std::nullopt;
    const bool subroutine = same_word(call->name.text, "call");
    if (!subroutine && !same_word(call->name.text, "run_m_program") && !same_word(call->name.text, "stop_m_program"))
        return std::nullopt;
    const auto calls = calls_in(text.line(line));
    const auto named = std::find_if(calls.begin(), calls.end(), [&](const CallArguments& c) {
        return c.name.begin == call->name.begin && c.arguments.size() == 1;
    });
    if (named == calls.end()) return std::nullopt;
    const std::string_view label =
        text.line(line).substr(named->arguments[0].begin, named->arguments[0].end - named->arguments[0].begin);
    const auto word = word_at(label, 0);
    if (!word || word->end != static_cast<int32_t>(label.size()) || find_keyword_reference(label)) return std::nullopt;
    const int32_t last = text.line_count() - 1;
    const Position end{last, static_cast<int32_t>(text.utf16_column(last, static_cast<int32_t>(text.line(last).size())))};
    const std::string body = std::string(label) + ":\n" + (subroutine ? "    ret()\n" : "") + "end\n";
    return CodeAction{std::string("Create the ") + (subroutine ? "subroutine '" : "motion program '") + std::string(label) + "'",
                      diagnostic, view.document.uri, {{end, end}, (text.line(last).empty() ? "\n" : "\n\n") + body}};
}

}  // namespace

std::vector<CodeAction> code_actions(const DocumentView& view, Range range) {
    std::vector<CodeAction> actions;
    std::set<std::string> titles;  // a call's two diagnostics offer its label once
    const auto add = [&](std::optional<CodeAction> action) {
        if (action && titles.insert(action->title).second) actions.push_back(std::move(*action));
    };
    for (const FileDiagnostic& diagnostic : view.workspace.diagnostics_of(view.document.uri)) {
        if (diagnostic.range.end < range.start || range.end < diagnostic.range.start) continue;
        for (const SuggestedEdit& fix : diagnostic.fixes)
            add(CodeAction{"Replace with '" + fix.new_text + "'", diagnostic, view.document.uri, fix});
        add(define_for_misspelt(view, diagnostic));
        add(closing_for_structure(view, diagnostic));
        add(label_for_call(view, diagnostic));
    }
    return actions;
}

}  // namespace vorn::lsp
