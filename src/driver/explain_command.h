// "vornc --explain N": what message N (its number or its code VORNnnn) means,
// why it comes and how to fix the program.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vorn {

// `arguments` are the words after "--explain": exactly one, the message.
// Prints its explanation on `output` and returns 0; no word, more than one or
// one that names no message: a message on `diagnostics` and 2.
int explain_command(std::span<const std::string> arguments, std::ostream& output, std::ostream& diagnostics);

}  // namespace vorn
