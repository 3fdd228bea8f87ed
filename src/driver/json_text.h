// Text written into a JSON document.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Appends `text` as a quoted JSON string. JSON is UTF-8: a byte that starts no
// well-formed UTF-8 sequence (a Latin-1 letter of an old program) is written as
// U+FFFD, and control characters as \u escapes, so that the document always parses.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vorn
