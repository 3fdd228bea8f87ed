#include "answers.h"

#include <algorithm>
#include <array>
#include <set>

#include "keyword_arguments.h"
#include "line_context.h"
#include "symbol_lookup.h"
#include "platform/path_names.h"
#include "reference/keyword_reference.h"

namespace vorn::lsp {

namespace {

// The #include directive on the cursor's line.
const Symbol* include_at(const DocumentView& view, const Cursor& cursor) {
    if (!view.result) return nullptr;
    // The line of the whole directive is compared and the column is ignored, so the cursor may
    // stand anywhere on that line.
    for (const Symbol& symbol : view.result->symbols)
        if (symbol.kind == vorn::SymbolKind::include && symbol.at.file == view.file &&
            symbol.extent.line == cursor.line + 1)
            return &symbol;
    return nullptr;
}

std::string file_name(const CheckResult& result, int32_t file) {
    // A place may carry a negative index when it belongs to no listed file; it gives an empty name
    // instead of an access outside the list.
    if (file < 0 || file >= static_cast<int32_t>(result.files.size())) return {};
    return result.files[file].name;
}

// "- `velocity`: a number; unit ms; 0 to 32767", plain or Markdown.
std::string argument_line(const ArgumentReference& argument, bool markdown) {
    std::string line = markdown ? "- `" + std::string(argument.name) + "`" : "  " + std::string(argument.name);
    std::string description(argument.form);
    // A separator is added only after earlier text, so an argument with nothing but a range reads
    // ": 0 to 32767" without a stray semicolon.
    if (!argument.unit.empty()) description += (description.empty() ? "" : "; ") + std::string("unit ") + std::string(argument.unit);
    if (!argument.range.empty()) description += (description.empty() ? "" : "; ") + std::string(argument.range);
    if (!description.empty()) line += ": " + description;
    return line;
}

std::string keyword_text(const KeywordReference& keyword, bool markdown) {
    std::string text = markdown ? "```vorn\n" + std::string(keyword.signature) + "\n```\n" + std::string(keyword.kind) + ": "
                                : std::string(keyword.signature) + "\n" + std::string(keyword.kind) + ": ";
    text += std::string(keyword.summary) + "\n";
    if (!keyword.arguments.empty()) text += "\n";
    for (const ArgumentReference& argument : keyword.arguments) text += argument_line(argument, markdown) + "\n";
    // A negative repeated_from means that no arguments repeat; otherwise it is the index of the
    // first argument in the repeating group.
    if (keyword.repeated_from >= 0)
        text += "\nFrom " + std::string(keyword.arguments[static_cast<size_t>(keyword.repeated_from)].name) +
                " on, the arguments repeat " + std::string(keyword.repeats) + ".\n";
    if (!keyword.aliases.empty()) text += "\nAlso written: " + std::string(keyword.aliases) + "\n";
    if (!keyword.turbo_note.empty()) text += "\nTURBO: " + std::string(keyword.turbo_note) + "\n";
    if (!keyword.plc_note.empty()) text += "\nPLC program: " + std::string(keyword.plc_note) + "\n";
    return text;
}

std::string symbol_text(const DocumentView& view, const Symbol& symbol, bool markdown) {
    const CheckResult& result = *view.result;
    const std::string written = written_name(view, symbol);
    const std::string place = file_name(result, symbol.at.file) + ", line " + std::to_string(symbol.at.line);
    const auto code = [&](const std::string& body) { return markdown ? "```vorn\n" + body + "\n```\n" : body + "\n"; };
    const auto name = [&]() { return markdown ? "`" + written + "`" : written; };
    switch (symbol.kind) {
        case vorn::SymbolKind::define:
            return code("#define " + written + " " + symbol.detail) + "define in " + place;
        case vorn::SymbolKind::macro:
            return code(symbol.detail) + "macro of the library, " + place;
        case vorn::SymbolKind::include: {
            std::string text = std::string(kind_name(symbol.kind)) + " " + name();
            if (symbol.target_file >= 0 && symbol.target_file < static_cast<int32_t>(result.files.size()))
                text += ": " + platform::utf8_from_path(result.files[symbol.target_file].path);
            return text;
        }
        default:
            return std::string(kind_name(symbol.kind)) + " " + name() + ", defined in " + place;
    }
}

std::vector<Location> locations_of(const DocumentView& view, const std::vector<SourceLocation>& places) {
    std::vector<Location> locations;
    // Places the workspace cannot turn into a location are dropped, so the answer can be shorter
    // than the list passed in.
    for (const SourceLocation& at : places)
        if (const auto location = view.workspace.location(*view.result, at)) locations.push_back(*location);
    return locations;
}

// A number or other value in a command's argument list: which argument it
// is, its form, unit and range.
std::optional<HoverText> argument_hover(const DocumentView& view, const Cursor& cursor, bool markdown) {
    const CallArguments* innermost = nullptr;
    size_t place = 0;
    const std::vector<CallArguments> calls = calls_in(cursor.text);
    for (const CallArguments& call : calls)  // inner calls come first
        for (size_t i = 0; i < call.arguments.size() && !innermost; ++i)
            if (call.arguments[i].begin <= cursor.column && cursor.column <= call.arguments[i].end &&
                call.arguments[i].begin < call.arguments[i].end)
                innermost = &call, place = i;
    if (!innermost) return std::nullopt;
    const KeywordReference* keyword = find_keyword_reference(innermost->name.text);
    if (!keyword) return std::nullopt;
    const ArgumentReference* argument = argument_at(*keyword, static_cast<int32_t>(place));
    if (!argument) return std::nullopt;
    const std::string command = markdown ? "`" + std::string(keyword->keyword) + "`" : std::string(keyword->keyword);
    std::string text = "argument " + std::to_string(place + 1) + " of " + command + "\n" + argument_line(*argument, markdown);
    const CallArguments::Span span = innermost->arguments[place];
    const SourceText& source = view.document.text;
    return HoverText{std::move(text), {{cursor.line, source.utf16_column(cursor.line, span.begin)},
                                       {cursor.line, source.utf16_column(cursor.line, span.end)}}};
}

// Whether the cursor's word is the first of its statement: only blanks before it.
bool starts_statement(const Cursor& cursor) {
    int32_t begin = std::clamp(cursor.column, 0, static_cast<int32_t>(cursor.text.size()));
    if (const auto word = word_at(cursor.text, cursor.column); word && word->begin <= cursor.column) begin = word->begin;
    return cursor.text.substr(0, static_cast<size_t>(begin)).find_first_not_of(" \t") == std::string_view::npos;
}

// Whether a keyword fits the place: the words that only begin a statement
// (statements, commands, directives, the PLC label), the words that only
// stand inside one (functions, registers read, constants, connectives,
// argument words), and variables, which begin an assignment and are values.
bool fits_place(const KeywordReference& keyword, bool statement_start) {
    static constexpr std::string_view statement_kinds[] = {"statement", "console statement", "controller command",
                                                           "directive", "program label"};
    static constexpr std::string_view value_kinds[] = {"function", "register", "constant", "connective",
                                                       "argument word", "reserved word"};
    const auto any_of = [&](const auto& kinds) { return std::ranges::find(kinds, keyword.kind) != std::end(kinds); };
    return statement_start ? !any_of(value_kinds) : !any_of(statement_kinds);
}

// "axmove(${1:axes}, ${2:acceleration}, ...)": the command with its argument
// names to fill in; empty for a word without arguments.
std::string call_snippet(const KeywordReference& keyword) {
    if (keyword.arguments.empty()) return {};
    std::string snippet = std::string(keyword.keyword) + "(";
    for (size_t i = 0; i < keyword.arguments.size(); ++i)
        snippet += (i ? ", " : "") + std::string("${") + std::to_string(i + 1) + ":" + std::string(keyword.arguments[i].name) + "}";
    return snippet + ")";
}

}  // namespace

std::optional<HoverText> hover(const DocumentView& view, Position position, bool markdown) {
    const Cursor cursor = cursor_at(view, position);
    if (const Symbol* include = include_at(view, cursor))
        return HoverText{symbol_text(view, *include, markdown), {{cursor.line, 0}, {cursor.line, 0}}};
    if (const auto word = word_at(cursor.text, cursor.column)) {
        const Range range = word_range(view, cursor, *word);
        if (const Symbol* symbol = symbol_at(view, cursor, *word))
            return HoverText{symbol_text(view, *symbol, markdown), range};
        if (const KeywordReference* keyword = find_keyword_reference(word->text))
            return HoverText{keyword_text(*keyword, markdown), range};
    }
    return argument_hover(view, cursor, markdown);
}

std::vector<Location> definition(const DocumentView& view, Position position) {
    const Cursor cursor = cursor_at(view, position);
    if (const Symbol* include = include_at(view, cursor)) {
        if (include->target_file < 0 || include->target_file >= static_cast<int32_t>(view.result->files.size()))
            return {};
        return {Location{view.workspace.uri_of(view.result->files[include->target_file].path), {}}};
    }
    const auto word = word_at(cursor.text, cursor.column);
    if (!word) return {};
    const Symbol* symbol = symbol_at(view, cursor, *word);
    if (!symbol) return {};
    return locations_of(view, {symbol->at});
}

std::vector<DocumentSymbol> document_symbols(const DocumentView& view) {
    if (!view.result || view.file < 0) return {};
    std::vector<DocumentSymbol> symbols;
    for (const Symbol& symbol : view.result->symbols) {
        if (symbol.at.file != view.file || symbol.kind == vorn::SymbolKind::include) continue;
        const auto name = view.workspace.location(*view.result, symbol.at);
        auto extent = view.workspace.location(*view.result, symbol.extent);
        if (!name) continue;
        if (!extent || extent->uri != name->uri || extent->range.start > name->range.start ||
            extent->range.end < name->range.end)
            extent = name;  // the protocol wants the name inside the whole
        // Indexed by the numeric value of the compiler's kind, so the entries must stand in the
        // order of vorn::SymbolKind, and a new kind there needs an entry here. The unqualified
        // names are the protocol's kinds.
        static constexpr std::array kinds{SymbolKind::module,   SymbolKind::function, SymbolKind::event,
                                          SymbolKind::constant, SymbolKind::function, SymbolKind::file};
        symbols.push_back({written_name(view, symbol),
                           symbol.kind == vorn::SymbolKind::define ? symbol.detail : std::string(kind_name(symbol.kind)),
                           kinds[static_cast<size_t>(symbol.kind)], extent->range, name->range});
    }
    // The result's order need not be that of the text, so symbols are sorted by where their names
    // start; those with equal starts keep the result's order.
    std::stable_sort(symbols.begin(), symbols.end(), [](const DocumentSymbol& a, const DocumentSymbol& b) {
        return a.selection_range.start < b.selection_range.start;
    });
    return symbols;
}

std::vector<CompletionItem> completion(const DocumentView& view, Position position, bool snippets) {
    const Cursor cursor = cursor_at(view, position);
    std::vector<CompletionItem> items;
    const auto call = enclosing_call(cursor.text, cursor.column);
    if (call && (same_word(call->name.text, "call") || same_word(call->name.text, "run_m_program") ||
                 same_word(call->name.text, "stop_m_program"))) {
        if (!view.result) return items;
        const vorn::SymbolKind wanted =
            same_word(call->name.text, "call") ? vorn::SymbolKind::subroutine : vorn::SymbolKind::motion_program;
        for (const Symbol& symbol : view.result->symbols)
            if (symbol.kind == wanted && defined_by_user(view, symbol))
                items.push_back({written_name(view, symbol), wanted == vorn::SymbolKind::subroutine ? CompletionKind::function
                                                                                      : CompletionKind::module,
                                 std::string(kind_name(symbol.kind)), {}, {}});
        return items;
    }
    const bool statement_start = !call && starts_statement(cursor);
    for (const KeywordReference& keyword : keyword_references()) {
        if (!fits_place(keyword, statement_start)) continue;
        const std::string insert = statement_start && snippets ? call_snippet(keyword) : std::string();
        items.push_back({std::string(keyword.keyword), CompletionKind::keyword, std::string(keyword.signature),
                         std::string(keyword.summary), insert});
        // A further word of the same command ("kilimit") completes with the command's signature.
        for (size_t at = 0; at < keyword.aliases.size();) {
            const size_t end = std::min(keyword.aliases.find(' ', at), keyword.aliases.size());
            const std::string alias(keyword.aliases.substr(at, end - at));
            items.push_back({alias, CompletionKind::keyword, std::string(keyword.signature), std::string(keyword.summary),
                             insert.empty() ? std::string() : alias + insert.substr(keyword.keyword.size())});
            at = end + 1;
        }
    }
    if (!view.result) return items;
    std::set<std::string> named;
    for (const Symbol& symbol : view.result->symbols) {
        const bool define = symbol.kind == vorn::SymbolKind::define;
        if (!define && !(statement_start && symbol.kind == vorn::SymbolKind::macro)) continue;  // a macro call is a statement
        if (!defined_by_user(view, symbol)) continue;
        if (!named.insert(lower_case(symbol.name)).second) continue;
        items.push_back({written_name(view, symbol), define ? CompletionKind::constant : CompletionKind::function,
                         define ? symbol.detail : std::string("macro"),
                         define ? std::string() : "```vorn\n" + symbol.detail + "\n```", {}});
    }
    return items;
}

std::vector<Location> references(const DocumentView& view, Position position, bool include_declaration) {
    const Cursor cursor = cursor_at(view, position);
    const auto word = word_at(cursor.text, cursor.column);
    if (!word) return {};
    const Symbol* symbol = symbol_at(view, cursor, *word);
    if (!symbol || symbol->kind == vorn::SymbolKind::include) return {};
    std::vector<SourceLocation> places;
    if (include_declaration) places.push_back(symbol->at);
    const int32_t index = symbol_index(*view.result, symbol);
    for (const SymbolReference& reference : view.result->references)
        if (reference.symbol == index) places.push_back(reference.at);
    return locations_of(view, places);
}

std::vector<DocumentHighlight> document_highlights(const DocumentView& view, Position position) {
    const Cursor cursor = cursor_at(view, position);
    const auto word = word_at(cursor.text, cursor.column);
    if (!word) return {};
    const Symbol* symbol = symbol_at(view, cursor, *word);
    if (!symbol || symbol->kind == vorn::SymbolKind::include) return {};
    std::vector<DocumentHighlight> highlights;
    const auto add = [&](const SourceLocation& at, HighlightKind kind) {
        if (at.file != view.file) return;
        if (const auto location = view.workspace.location(*view.result, at)) highlights.push_back({location->range, kind});
    };
    add(symbol->at, HighlightKind::write);
    const int32_t index = symbol_index(*view.result, symbol);
    for (const SymbolReference& reference : view.result->references)
        if (reference.symbol == index) add(reference.at, HighlightKind::read);
    return highlights;
}

std::vector<DocumentLink> document_links(const DocumentView& view) {
    if (!view.result || view.file < 0) return {};
    const CheckResult& result = *view.result;
    const auto uri_of_file = [&](int32_t file) {
        return view.workspace.uri_of(result.files[static_cast<size_t>(file)].path);
    };
    const auto valid_file = [&](int32_t file) { return file >= 0 && file < static_cast<int32_t>(result.files.size()); };
    std::vector<DocumentLink> links;
    for (const Symbol& symbol : result.symbols) {
        if (symbol.kind != vorn::SymbolKind::include || symbol.at.file != view.file || !valid_file(symbol.target_file))
            continue;
        // The name between the quotes.
        const std::string_view line = view.document.text.line(symbol.at.line - 1);
        const size_t name_at = line.find(symbol.name, static_cast<size_t>(std::max(symbol.at.begin, 0)));
        if (name_at == std::string_view::npos) continue;
        const int32_t begin = static_cast<int32_t>(name_at);
        const SourceLocation name{view.file, symbol.at.line, begin, begin + static_cast<int32_t>(symbol.name.size())};
        if (const auto location = view.workspace.location(result, name))
            links.push_back({location->range, uri_of_file(symbol.target_file)});
    }
    for (const SymbolReference& reference : result.references) {
        if (reference.at.file != view.file || reference.symbol < 0 ||
            reference.symbol >= static_cast<int32_t>(result.symbols.size()))
            continue;
        const Symbol& macro = result.symbols[static_cast<size_t>(reference.symbol)];
        if (macro.kind != vorn::SymbolKind::macro || !valid_file(macro.at.file)) continue;
        if (const auto location = view.workspace.location(result, reference.at))
            links.push_back({location->range, uri_of_file(macro.at.file) + "#L" + std::to_string(macro.at.line)});
    }
    return links;
}

std::optional<SignatureHelp> signature_help(const DocumentView& view, Position position) {
    const Cursor cursor = cursor_at(view, position);
    const auto call = enclosing_call(cursor.text, cursor.column);
    if (!call) return std::nullopt;
    const KeywordReference* keyword = find_keyword_reference(call->name.text);
    if (!keyword) return std::nullopt;
    SignatureHelp help{std::string(keyword->signature), std::string(keyword->summary), {}, 0};
    // Each argument's name where it stands in the signature, in order.
    size_t from = help.label.find('(');
    for (const ArgumentReference& argument : keyword->arguments) {
        // Searching from the parenthesis, then from the end of the previous match, keeps names in
        // order. In "move(m, e)" the m is found at 5 and not at 0, and the e at 8 and not at 3.
        const size_t at = from == std::string::npos ? from : help.label.find(argument.name, from);
        ParameterInformation parameter{0, 0, argument_line(argument, true)};
        // An argument whose name is not found keeps the empty span 0 to 0 and leaves the search
        // position alone, so later arguments can still be located.
        if (at != std::string::npos) {
            parameter.begin = static_cast<int32_t>(at);
            parameter.end = static_cast<int32_t>(at + argument.name.size());
            from = at + argument.name.size();
        }
        help.parameters.push_back(parameter);
    }
    help.active_parameter = active_argument(*keyword, call->argument);
    return help;
}

}  // namespace vorn::lsp
