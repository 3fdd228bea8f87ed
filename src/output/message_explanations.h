// What each numbered message means, why it comes and how to mend the program,
// from message_explanations.def: vornc --explain, the message page
// docs/messages.md and the rules of a SARIF log read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output/messages.h"

namespace vorn {

struct MessageExplanation {
    std::string_view meaning;
    std::string_view cause;  // empty: vornc never reports the message
    std::string_view fix;
};

const MessageExplanation& message_explanation(Message message);

// The message a word names: its number ("36") or its code ("VORN036", any case).
std::optional<Message> message_named(std::string_view word);

// Why the message comes and how to fix it, as two paragraphs; for a message
// vornc never reports, a sentence saying so.
std::string explanation_help(Message message);

// The explanation as vornc --explain prints it: the code and text, then what
// the message means, why it comes and how to fix it.
std::string explanation_text(Message message);

// The anchor of the message's section on the message page: "vorn036".
std::string message_anchor(Message message);

// The message page: every message's explanation, each under its anchor.
std::string message_page_markdown();

}  // namespace vorn
