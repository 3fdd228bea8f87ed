// The reference pages: the keyword rows grouped by kind, a family of words
// (pos1 to pos8) once as posN, each word with its signature, summary,
// arguments and notes.
#include "reference/reference_pages.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "reference/keyword_reference.h"
#include "reference/keyword_rows.h"

namespace vorn {
namespace {

// The sections in the order a reader meets the language; a kind missing here
// gets a section after them, so no word is left out.
constexpr std::string_view section_order[] = {
    "statement",      "connective",    "program label", "directive",      "user variable",
    "table element",  "state variable", "register",     "function",       "constant",
    "console statement", "controller command", "argument word", "reserved word",
};

// The signature and summary are copies because a family's are put together on the spot, while
// aliases, arguments and notes are read through the pointer. It points into the span from
// keyword_references(), so that data must outlive the entry.
struct PageEntry {
    std::string words;      // "delay", or "pos1 ... pos8"
    std::string signature;
    std::string summary;
    const KeywordReference* reference;  // of the first word
};

// A family's words as one: the digits of its first word become N (inp1_reg: inpN_reg).
std::string family_word(std::string_view first) {
    std::string word;
    bool replaced = false;
    for (size_t i = 0; i < first.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(first[i]))) {
            // Only the first run of digits writes an N, and the inner loop below steps over the
            // rest of that run, so pos12 gives posN. A later run of digits is dropped and leaves
            // nothing in its place.
            if (!replaced) word += 'N';
            replaced = true;
            while (i + 1 < first.size() && std::isdigit(static_cast<unsigned char>(first[i + 1]))) ++i;
        } else {
            word += first[i];
        }
    }
    return word;
}

std::vector<PageEntry> entries_of(std::string_view kind) {
    std::vector<PageEntry> entries;
    const std::span<const KeywordReference> references = keyword_references();
    const auto reference_of = [&references](TokenKind statement) {
        return std::find_if(references.begin(), references.end(),
                            [statement](const KeywordReference& reference) { return reference.statement == statement; });
    };
    for (const KeywordRow& row : keyword_rows()) {
        if (row.kind != kind) continue;
        const auto first = reference_of(row.first);
        if (row.first == row.last) {
            entries.push_back({std::string(first->keyword), std::string(first->signature), std::string(first->summary),
                               &*first});
            continue;
        }
        const auto last = reference_of(row.last);
        const std::string word = family_word(first->keyword);
        entries.push_back({std::string(first->keyword) + " ... " + std::string(last->keyword),
                           spelled(row.signature, word, "N"), spelled(row.summary, word, "N"), &*first});
    }
    return entries;
}

struct Section {
    std::string title;  // "Statements"
    std::vector<PageEntry> entries;
};

// The sections that hold words, in page order.
std::vector<Section> sections() {
    std::vector<std::string_view> kinds(std::begin(section_order), std::end(section_order));
    for (const KeywordRow& row : keyword_rows())
        if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end()) kinds.push_back(row.kind);
    std::vector<Section> filled;
    for (std::string_view kind : kinds) {
        std::vector<PageEntry> entries = entries_of(kind);
        if (entries.empty()) continue;
        std::string title(kind);
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        filled.push_back({title + "s", std::move(entries)});
    }
    return filled;
}

// ---- Markdown ----

// Markdown table cells: "|" would end the cell.
std::string cell(std::string_view text) {
    // Other characters pass unchanged, so a text may bring its own Markdown, but it must not hold
    // a line break, which would end the table row.
    std::string escaped;
    for (char c : text) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    return escaped;
}

// Heading, signature and summary come from the entry and the rest from its reference, so a family
// shows the aliases, arguments and notes of its first word.
void markdown_entry(std::string& page, const PageEntry& entry) {
    const KeywordReference& reference = *entry.reference;
    page += "### `" + entry.words + "`\n\n";
    page += "```\n" + entry.signature + "\n```\n\n";
    // The single line break keeps the alias sentence in the summary's paragraph. The later parts
    // begin with a line break of their own, which makes the blank line that a table or a new
    // paragraph needs.
    page += entry.summary + "\n";
    if (!reference.aliases.empty()) page += "Also written `" + std::string(reference.aliases) + "`.\n";
    if (!reference.arguments.empty()) {
        page += "\n| argument | written as | unit | accepted |\n|---|---|---|---|\n";
        for (const ArgumentReference& argument : reference.arguments)
            page += "| `" + std::string(argument.name) + "` | " + cell(argument.form) + " | " + cell(argument.unit) +
                    " | " + cell(argument.range) + " |\n";
    }
    // A negative value means that nothing repeats; otherwise it is a zero-based index into the
    // arguments, so 1 names the second one, and it must be less than their number.
    if (reference.repeated_from >= 0)
        page += "\nThe arguments from `" + std::string(reference.arguments[static_cast<size_t>(reference.repeated_from)].name) +
                "` on repeat " + std::string(reference.repeats) + ".\n";
    // The notes are stored without a closing full stop, which is added here and in man_entry.
    if (!reference.turbo_note.empty()) page += "\nTURBO mode: " + std::string(reference.turbo_note) + ".\n";
    if (!reference.plc_note.empty()) page += "\nPLC program: " + std::string(reference.plc_note) + ".\n";
    page += "\n";
}

// ---- man page ----

// Text for a roff line: a backslash escaped, a leading "." or "'" guarded.
std::string roff(std::string_view text) {
    std::string escaped;
    // A plain hyphen may be set as a typographic one, so it is written as \- to stay the character
    // a user would type.
    for (char c : text) escaped += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, c);
    // The zero-width \& keeps roff from reading the line as a request. Only the first character is
    // tested, so the text must be a single line.
    if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) escaped.insert(0, "\\&");
    return escaped;
}

void man_entry(std::string& page, const PageEntry& entry) {
    const KeywordReference& reference = *entry.reference;
    // .TP takes the next line as the tag and what follows as the indented body, so the signature
    // must stay on one line.
    page += ".TP\n\\fB" + roff(entry.signature) + "\\fR\n" + roff(entry.summary) + "\n";
    // .BR sets its arguments in turn bold and roman and joins them without blanks, so the full
    // stop directly follows a single alias.
    if (!reference.aliases.empty()) page += "Also written\n.BR " + roff(reference.aliases) + " .\n";
    for (const ArgumentReference& argument : reference.arguments) {
        // The parts present are joined by semicolons: form "number", unit "ms" and range "0 to
        // 100" would give "number; unit ms; 0 to 100".
        std::string description(argument.form);
        if (!argument.unit.empty()) description += "; unit " + std::string(argument.unit);
        if (!argument.range.empty()) description += "; " + std::string(argument.range);
        // .RS and .RE must stay paired for each argument, or the indentation would grow from one
        // to the next.
        page += ".RS\n.TP\n.I " + roff(argument.name) + "\n" + roff(description) + "\n.RE\n";
    }
    // .IP without a tag starts a new paragraph at the indentation of the entry's body.
    if (reference.repeated_from >= 0)
        page += ".IP\nThe arguments from\n.I " +
                roff(reference.arguments[static_cast<size_t>(reference.repeated_from)].name) + "\non repeat " +
                roff(reference.repeats) + ".\n";
    if (!reference.turbo_note.empty()) page += ".IP\nTURBO mode: " + roff(reference.turbo_note) + ".\n";
    if (!reference.plc_note.empty()) page += ".IP\nPLC program: " + roff(reference.plc_note) + ".\n";
}

}  // namespace

std::string language_reference_markdown() {
    std::string page =
        "# VORN language reference\n\n"
        "Every word of the language: what it is, what it takes and what it does. Numbers are\n"
        "given as they are written in a program; a unit is named only where the language\n"
        "has one. This page is generated from the compiler's keyword table\n"
        "(`build/vorn_reference_pages docs/language.md man/vorn.7 docs/messages.md`); edit\n"
        "`src/reference/keyword_rows.cpp`, not this page.\n\n";
    for (const Section& section : sections()) {
        page += "## " + section.title + "\n\n";
        for (const PageEntry& entry : section.entries) markdown_entry(page, entry);
    }
    return page;
}

std::string language_reference_man_page() {
    // The release and its date are filled in by the build, as in the other manual pages.
    std::string page = ".TH VORN 7 \"@VORNC_RELEASE_DATE@\" \"vornc @PROJECT_VERSION@\" \"Miscellaneous Information Manual\"\n";
    page +=
        ".SH NAME\n"
        "vorn \\- the words of the VORN language of the Zr6 motion controllers\n"
        ".SH DESCRIPTION\n"
        "Every word of the language that\n"
        ".BR vornc (1)\n"
        "compiles: what it is, what it takes and what it does.\n"
        "Numbers are given as they are written in a program; a unit is named only\n"
        "where the language has one.\n"
        "Words are read in any case.\n";
    for (const Section& section : sections()) {
        std::string title = section.title;
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        page += ".SH " + title + "\n";
        for (const PageEntry& entry : section.entries) man_entry(page, entry);
    }
    page += ".SH SEE ALSO\n.BR vornc (1),\n.BR vornc-lsp (1),\n.BR vorndump (1)\n";
    return page;
}

}  // namespace vorn
