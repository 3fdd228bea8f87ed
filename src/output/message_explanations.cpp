#include "output/message_explanations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace vorn {
namespace {

struct ExplanationRow {
    Message message;
    MessageExplanation explanation;
};

constexpr ExplanationRow explanation_table[] = {
#define EXPLANATION(identifier, meaning, cause, fix) {Message::identifier, {meaning, cause, fix}},
#include "output/message_explanations.def"
#undef EXPLANATION
};

constexpr int numbered_messages = 0
#define MESSAGE(number, identifier, text) +1
#include "output/messages.def"
#undef MESSAGE
    ;

// The lookup indexes the rows by number: one row for every message, in its order.
constexpr bool one_row_per_message() {
    if (std::size(explanation_table) != static_cast<size_t>(numbered_messages)) return false;
    for (size_t i = 0; i < std::size(explanation_table); ++i)
        if (static_cast<size_t>(explanation_table[i].message) != i) return false;
    return true;
}
static_assert(one_row_per_message(), "message_explanations.def has one row per message, in the order of messages.def");

constexpr std::string_view never_reported =
    "vornc never reports this message: its number stays reserved so that every other message keeps its number.";

// "Syntax Error: missing ( " as a heading and a first line: without its edge blanks.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string title(Message message) {
    const std::string_view text = trimmed(message_text(message));
    return message_code(message) + (message_is_warning(message) ? " (warning)" : "") + ": " +
           (text.empty() ? std::string("(no text)") : std::string(text));
}

}  // namespace

const MessageExplanation& message_explanation(Message message) {
    return explanation_table[static_cast<size_t>(message)].explanation;
}

std::optional<Message> message_named(std::string_view word) {
    std::string_view digits = word;
    if (word.size() > 4 && std::equal(word.begin(), word.begin() + 4, "VORN",
                                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
        digits = word.substr(4);
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || number < 0 ||
        number >= message_count())
        return std::nullopt;
    return static_cast<Message>(number);
}

std::string explanation_help(Message message) {
    const MessageExplanation& explanation = message_explanation(message);
    if (explanation.cause.empty()) return std::string(never_reported);
    return "Why it comes: " + std::string(explanation.cause) + "\n\nHow to fix it: " + std::string(explanation.fix);
}

std::string explanation_text(Message message) {
    return title(message) + "\n\n" + std::string(message_explanation(message).meaning) + "\n\n" +
           explanation_help(message) + "\n";
}

std::string message_anchor(Message message) {
    std::string code = message_code(message);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

std::string message_page_markdown() {
    std::string page =
        "# vornc's messages\n\n"
        "<!-- Written by tools/vorn_reference_pages from src/output/message_explanations.def: do not edit. -->\n\n"
        "Every error and warning vornc reports, by its number and its code (the\n"
        "rule id of the SARIF log). `vornc --explain N` prints the same text.\n";
    for (int number = 0; number < message_count(); ++number) {
        const auto message = static_cast<Message>(number);
        const MessageExplanation& explanation = message_explanation(message);
        page += "\n<a id=\"" + message_anchor(message) + "\"></a>\n\n## " + title(message) + "\n\n" +
                std::string(explanation.meaning) + "\n";
        if (explanation.cause.empty()) {
            page += "\n" + std::string(never_reported) + "\n";
        } else {
            page += "\n**Why it comes:** " + std::string(explanation.cause) + "\n\n**How to fix it:** " +
                    std::string(explanation.fix) + "\n";
        }
    }
    return page;
}

}  // namespace vorn
