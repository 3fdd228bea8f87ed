// What the text passes found that people look for in a program: the include
// directives, the #define names and their uses, the library's macros and their calls, each at
// its place in the original text. Kept only when someone asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/line_map.h"

namespace vorn::prep {

struct IncludeRecord {
    std::string name;        // as written between the quotes
    OriginalRange directive; // the directive word up to the closing quote
    int32_t file = -1;       // the file it resolves to, in the line map's files; -1 when none
};

struct DefineRecord {
    std::string name;   // lower case, as the substitution matches it
    std::string value;
    OriginalRange at;   // the name in the #define line
    OriginalRange line; // the whole #define line
};

struct DefineUse {
    int32_t define = 0;  // index into defines
    OriginalRange at;
};

struct MacroUse {
    int32_t macro = 0;  // index into macros
    OriginalRange at;   // the macro's name in the call
};

struct MacroRecord {
    std::string name;    // lower case
    std::string header;  // the header line as the library writes it
    std::string body;
    OriginalRange at;    // the name in the header line
    int32_t last_line = 0;    // the line of the body's end (the header's when the body is empty)
    int32_t last_column = 0;  // one past the last byte of the body (or header) there
};

struct PrepRecord {
    bool uses = true;  // whether the uses of defines and macros are kept, or only what is defined
    std::vector<IncludeRecord> includes;
    std::vector<DefineRecord> defines;
    std::vector<DefineUse> define_uses;
    std::vector<MacroRecord> macros;
    std::vector<MacroUse> macro_uses;
};

}  // namespace vorn::prep
