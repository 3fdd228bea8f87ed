// The protocol's values as the server's parts hand them to each other, free of
// JSON: positions in UTF-16 code units, lines from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::lsp {

struct Position {
    int32_t line = 0;
    int32_t character = 0;
    friend bool operator==(const Position&, const Position&) = default;
    friend auto operator<=>(const Position&, const Position&) = default;
};

struct Range {
    Position start;
    Position end;
    friend bool operator==(const Range&, const Range&) = default;
    friend auto operator<=>(const Range&, const Range&) = default;
};

struct Location {
    std::string uri;
    Range range;
    friend bool operator==(const Location&, const Location&) = default;
    friend auto operator<=>(const Location&, const Location&) = default;
};

// Numbers as the protocol defines them.
enum class DiagnosticSeverity { error = 1, warning = 2 };
enum class SymbolKind { file = 1, module = 2, function = 12, constant = 14, event = 24 };
enum class CompletionKind { function = 3, module = 9, keyword = 14, constant = 21, event = 23 };

struct RelatedInformation {
    Location location;
    std::string message;
    friend bool operator==(const RelatedInformation&, const RelatedInformation&) = default;
    friend auto operator<=>(const RelatedInformation&, const RelatedInformation&) = default;
};

// A replacement a note of the compiler suggests ("did you mean 'delay'?").
struct SuggestedEdit {
    Range range;
    std::string new_text;
    friend bool operator==(const SuggestedEdit&, const SuggestedEdit&) = default;
    friend auto operator<=>(const SuggestedEdit&, const SuggestedEdit&) = default;
};

struct FileDiagnostic {
    Range range;
    DiagnosticSeverity severity = DiagnosticSeverity::error;
    int32_t code = 0;  // the message number; 0 for none
    std::string message;
    std::vector<RelatedInformation> related;
    std::vector<SuggestedEdit> fixes;
    friend bool operator==(const FileDiagnostic&, const FileDiagnostic&) = default;
    friend auto operator<=>(const FileDiagnostic&, const FileDiagnostic&) = default;
};

struct PublishedDiagnostics {
    std::string uri;
    std::optional<int64_t> version;  // the open document's version
    std::vector<FileDiagnostic> diagnostics;
};

struct HoverText {
    std::string text;  // Markdown or plain text, as asked
    Range range;
};

struct DocumentSymbol {
    std::string name;
    std::string detail;
    SymbolKind kind = SymbolKind::function;
    Range range;            // the whole definition
    Range selection_range;  // its name
};

struct CompletionItem {
    std::string label;
    CompletionKind kind = CompletionKind::keyword;
    std::string detail;
    std::string documentation;  // Markdown
    std::string snippet;        // the text to insert as a snippet; empty: the label
};

struct ParameterInformation {
    int32_t begin = 0;  // UTF-16 offsets of the parameter in the signature's label
    int32_t end = 0;
    std::string documentation;
};

struct SignatureHelp {
    std::string label;
    std::string documentation;
    std::vector<ParameterInformation> parameters;
    int32_t active_parameter = 0;
};

// A place of the name under the cursor in the document: its definition is written, its uses read.
enum class HighlightKind { read = 2, write = 3 };
struct DocumentHighlight {
    Range range;
    HighlightKind kind = HighlightKind::read;
};

// An #include's file name, or a macro call's name, and where it leads.
struct DocumentLink {
    Range range;
    std::string target;  // a URI, with "#L<line>" for a line of the file
};

struct FoldingRange {
    int32_t start_line = 0;
    int32_t end_line = 0;
    bool comment = false;  // a block of comment lines, else a region of the program
    friend bool operator==(const FoldingRange&, const FoldingRange&) = default;
};

struct WorkspaceSymbol {
    std::string name;
    SymbolKind kind = SymbolKind::function;
    Location location;
    std::string container;  // the file's name
};

// An argument's name shown before it (the protocol's kind 2), a value after a name (kind 1).
enum class InlayHintKind { value = 1, parameter = 2 };
struct InlayHint {
    Position at;
    std::string label;
    InlayHintKind kind = InlayHintKind::parameter;
};

struct CodeAction {
    std::string title;
    FileDiagnostic diagnostic;  // the diagnostic it fixes
    std::string uri;
    SuggestedEdit edit;
};

}  // namespace vorn::lsp
