// Where each line of the prepared program came from. The text passes rewrite the
// program (include files, #define, library macros, flattening); the map follows
// every line the scanner will read back to a file of the program and a line in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct LineOrigin {
    int32_t file = 0;  // index into LineMap::files
    int32_t line = 0;  // from 1; 0 when unknown
};

struct LineMap {
    std::vector<std::string> files;  // [0] the program file, then each include file once
    std::vector<LineOrigin> lines;   // one per line of the prepared program, in order

    // The origin of line n (from 1) of the prepared program; unknown outside the map.
    LineOrigin origin(int32_t line_number) const {
        if (line_number < 1 || static_cast<size_t>(line_number) > lines.size()) return {};
        return lines[static_cast<size_t>(line_number) - 1];
    }
};

}  // namespace vorn
