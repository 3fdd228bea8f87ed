#include "formatting.h"

#include <algorithm>

#include "driver/source_format.h"
#include "platform/environment.h"
#include "source_text.h"

namespace vorn::lsp {

std::vector<SuggestedEdit> formatting_edits(const OpenDocument& document, const platform::Settings& settings,
                                            std::optional<Range> lines) {
    platform::Environment environment;
    environment.working_directory = document.path.parent_path();
    environment.settings = settings;
    const FormattedProgram formatted = format_program(document.text.text(), environment);
    if (formatted.refusal) throw FormattingRefused("not laid out: " + *formatted.refusal);
    const SourceText& before = document.text;
    const SourceText after(formatted.text);
    std::vector<SuggestedEdit> edits;
    const int32_t last_line = before.line_count() - 1;
    if (after.line_count() != before.line_count()) {  // the layout keeps the lines; should it not, all is replaced
        const int32_t end = before.utf16_column(last_line, static_cast<int32_t>(before.line(last_line).size()));
        edits.push_back({{{0, 0}, {last_line, end}}, formatted.text});
        return edits;
    }
    const int32_t first = lines ? lines->start.line : 0;
    const int32_t last = lines ? std::min(lines->end.line, last_line) : last_line;
    for (int32_t line = first; line <= last; ++line) {
        if (before.line(line) == after.line(line)) continue;
        const int32_t end = before.utf16_column(line, static_cast<int32_t>(before.line(line).size()));
        edits.push_back({{{line, 0}, {line, end}}, std::string(after.line(line))});
    }
    return edits;
}

}  // namespace vorn::lsp
