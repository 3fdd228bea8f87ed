// The one layout of a VORN source file, which never changes what the program
// means: IF/WHILE bodies and the bodies of program labels indented by four
// blanks a level, one blank after a comma, keywords in lower case. Everything
// else stays byte for byte: comments, blank lines, texts in quotes,
// `#define` and `#include` lines, CR, control bytes, bytes beyond ASCII, and
// all that follows the end marker (byte 127). A line that would grow past
// what one piece of the text passes holds is left as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace vorn {

// The text laid out; the same text for a text already laid out.
std::string format_source(std::string_view text);

// A program laid out, or why it is not: `refusal` says what keeps the layout
// from being safe, and `text` is then the program as it was.
struct FormattedProgram {
    std::string text;
    std::optional<std::string> refusal;
};

// Lays out a program (its bytes as they are on disk) and compiles both forms
// as a run in the environment's directory would (its include files, macro
// library and settings), in memory: a layout whose download file would differ
// is refused.
FormattedProgram format_program(std::string_view text, const platform::Environment& environment);

}  // namespace vorn
