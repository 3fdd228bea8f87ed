/*
 * Looks up one message by number or code and prints its explanation.
 */
#include "driver/explain_command.h"

#include <ostream>
#include <string>

#include "output/message_explanations.h"

namespace vorn {

int explain_command(std::span<const std::string> arguments, std::ostream& output, std::ostream& diagnostics) {
    // Numbers start at 0, so the last is the count less one: 300 messages would give 0 to 299.
    const std::string last_code = message_code(static_cast<Message>(message_count() - 1));
    const std::string range = "a message number from 0 to " + std::to_string(message_count() - 1) + " or its code VORN000 to " + last_code;
    if (arguments.size() != 1) {
        diagnostics << "vornc: --explain takes one message: " << range << '\n';
        return 2;
    }
    const std::optional<Message> message = message_named(arguments[0]);
    if (!message) {
        diagnostics << "vornc: --explain: " << arguments[0] << " names no message; give " << range << '\n';
        return 2;
    }
    output << explanation_text(*message);
    // Flushing first lets a failed write show in the exit status.
    return output.flush() ? 0 : 2;
}

}  // namespace vorn
