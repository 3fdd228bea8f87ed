#include "semantic_tokens.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "lex/char_classes.h"
#include "reference/keyword_reference.h"

namespace vorn::lsp {

namespace {

constexpr int32_t define_type = 0, macro_type = 1, label_type = 2;

// "state variable" as "stateVariable".
std::string type_name(std::string_view family) {
    std::string name;
    bool word_start = false;
    for (const char c : family) {
        if (c == ' ') {
            word_start = !name.empty();
            continue;
        }
        name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return name;
}

struct Legend {
    std::vector<std::string> types{"define", "macro", "label"};
    std::vector<std::string_view> families;  // families[i] has the type types[first_family + i]
    size_t first_family = types.size();

    Legend() {
        for (const KeywordReference& keyword : keyword_references())
            if (std::find(families.begin(), families.end(), keyword.kind) == families.end()) {
                families.push_back(keyword.kind);
                types.push_back(type_name(keyword.kind));
            }
    }
    int32_t family_type(std::string_view family) const {
        const auto found = std::find(families.begin(), families.end(), family);
        return static_cast<int32_t>(first_family + static_cast<size_t>(found - families.begin()));
    }
};

const Legend& legend() {
    static const Legend table;
    return table;
}

int32_t symbol_type(vorn::SymbolKind kind) {
    if (kind == vorn::SymbolKind::define) return define_type;
    return kind == vorn::SymbolKind::macro ? macro_type : label_type;
}

bool is_word_character(unsigned char c) { return char_class(c) == LETTER || char_class(c) == DIGIT; }
bool is_digit(std::string_view line, size_t at) { return at < line.size() && char_class(line[at]) == DIGIT; }

// Where a number the scanner reads from `at` ends: digits, then a fraction or
// hexadecimal digits after "x", then an exponent (not after hexadecimal digits).
size_t number_end(std::string_view line, size_t at) {
    const auto skip_digits = [&](auto is_digit_class) {
        while (at < line.size() && is_digit_class(static_cast<unsigned char>(line[at]))) ++at;
    };
    const auto decimal = [](unsigned char c) { return char_class(c) == DIGIT; };
    skip_digits(decimal);
    if (at < line.size() && line[at] == '.') {
        ++at;
        skip_digits(decimal);
    } else if (at < line.size() && (line[at] == 'x' || line[at] == 'X')) {
        ++at;
        skip_digits([](unsigned char c) { return hex_class(c) == HEXDIGIT; });
        return at;
    }
    if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
        size_t digits = at + 1;
        if (digits < line.size() && (line[digits] == '+' || line[digits] == '-')) ++digits;
        at = digits;
        skip_digits(decimal);
    }
    return at;
}

// The words of a line as the scanner reads them: the line ends at its first
// ";" (also inside quotes, as the compiler cuts it), a string at its closing
// quote or the line's end, and numbers are no words. False when the line holds
// the end marker, where the scanner stops reading the program.
template <typename OnWord>
bool read_words(std::string_view line, OnWord on_word) {
    line = line.substr(0, line.find(';'));
    for (size_t at = 0; at < line.size();) {
        const auto c = static_cast<unsigned char>(line[at]);
        if (char_class(c) == END) return false;
        if (c == '"') {
            const size_t close = line.find('"', at + 1);
            at = close == std::string_view::npos ? line.size() : close + 1;
        } else if (char_class(c) == DIGIT || (c == '.' && is_digit(line, at + 1))) {
            at = number_end(line, at);
        } else if (char_class(c) == LETTER) {
            size_t end = at + 1;
            while (end < line.size() && is_word_character(static_cast<unsigned char>(line[end]))) ++end;
            on_word(static_cast<int32_t>(at), static_cast<int32_t>(end));
            at = end;
        } else {
            ++at;
        }
    }
    return true;
}

// The places the last check knows in the document, by line and column; a place
// that overlaps the one before it is left out, as the protocol wants tokens apart.
std::vector<SemanticToken> checked_tokens(const DocumentView& view, int32_t first_line, int32_t last_line) {
    std::vector<SemanticToken> tokens;
    if (!view.result || view.file < 0) return tokens;
    const CheckResult& result = *view.result;
    const auto add = [&](const SourceLocation& at, vorn::SymbolKind kind, bool declaration) {
        const int32_t line = at.line - 1;
        if (at.file != view.file || line < first_line || line > last_line || at.begin >= at.end ||
            at.end > static_cast<int32_t>(view.document.text.line(line).size()))
            return;
        tokens.push_back({line, at.begin, at.end, symbol_type(kind), declaration});
    };
    for (const Symbol& symbol : result.symbols)
        if (symbol.kind != vorn::SymbolKind::include) add(symbol.at, symbol.kind, true);
    for (const SymbolReference& reference : result.references)
        if (reference.symbol >= 0 && reference.symbol < static_cast<int32_t>(result.symbols.size()))
            add(reference.at, result.symbols[static_cast<size_t>(reference.symbol)].kind, false);
    std::sort(tokens.begin(), tokens.end(), [](const SemanticToken& a, const SemanticToken& b) {
        return a.line != b.line ? a.line < b.line : a.begin < b.begin;
    });
    const auto overlapping = std::unique(tokens.begin(), tokens.end(), [](const SemanticToken& kept, const SemanticToken& next) {
        return next.line == kept.line && next.begin < kept.end;
    });
    tokens.erase(overlapping, tokens.end());
    return tokens;
}

}  // namespace

const std::vector<std::string>& semantic_token_types() { return legend().types; }

const std::vector<std::string>& semantic_token_modifiers() {
    static const std::vector<std::string> modifiers{"declaration"};
    return modifiers;
}

std::vector<SemanticToken> semantic_tokens(const DocumentView& view, int32_t first_line, int32_t last_line) {
    const SourceText& text = view.document.text;
    first_line = std::max(first_line, 0);
    last_line = std::min(last_line, text.line_count() - 1);
    const std::vector<SemanticToken> checked = checked_tokens(view, first_line, last_line);
    std::vector<SemanticToken> tokens;
    tokens.reserve(checked.size());
    auto next_checked = checked.begin();
    bool scanning = true;
    for (int32_t line = first_line; line <= last_line; ++line) {
        const auto line_end = std::find_if(next_checked, checked.end(), [line](const SemanticToken& t) { return t.line != line; });
        const size_t line_start = tokens.size();
        const std::string_view content = text.line(line);
        // A word the check placed is its token; any other keyword the scanner reads, its family's.
        const auto read_word = [&](int32_t begin, int32_t end) {
            const bool placed = std::any_of(next_checked, line_end, [&](const SemanticToken& t) {
                return t.begin < end && begin < t.end;
            });
            if (placed) return;
            const std::string_view word = content.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
            if (const KeywordReference* keyword = find_keyword_reference(word))
                tokens.push_back({line, begin, end, legend().family_type(keyword->kind), false});
        };
        if (scanning) scanning = read_words(content, read_word);
        tokens.insert(tokens.end(), next_checked, line_end);
        std::sort(tokens.begin() + static_cast<std::ptrdiff_t>(line_start), tokens.end(),
                  [](const SemanticToken& a, const SemanticToken& b) { return a.begin < b.begin; });
        next_checked = line_end;
    }
    return tokens;
}

std::vector<uint32_t> encoded_tokens(const SourceText& text, const std::vector<SemanticToken>& tokens) {
    std::vector<uint32_t> data;
    data.reserve(tokens.size() * 5);
    int32_t line = 0, start = 0;
    for (const SemanticToken& token : tokens) {
        const int32_t begin = text.utf16_column(token.line, token.begin);
        const int32_t end = text.utf16_column(token.line, token.end);
        if (token.line != line) start = 0;
        data.insert(data.end(), {static_cast<uint32_t>(token.line - line), static_cast<uint32_t>(begin - start),
                                 static_cast<uint32_t>(end - begin), static_cast<uint32_t>(token.type),
                                 token.declaration ? 1u : 0u});
        line = token.line;
        start = begin;
    }
    return data;
}

}  // namespace vorn::lsp
