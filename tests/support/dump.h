// A readable dump of a download file, for expectations kept as text.
#pragma once

#include <string>
#include <string_view>

namespace vorn::testing {

// The header fields, then one line an instruction: index, hllcode, word count, words in hexadecimal.
std::string dump_download(std::string_view bytes);

}  // namespace vorn::testing
