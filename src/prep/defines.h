// The define pass: lower-cases the program, cuts every line at its first ";",
// and replaces every whole-word use of a "#define" name by its replacement.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "prep/fatal_stop.h"
#include "prep/prep_record.h"

namespace vorn::prep {

class PipelineSegments;

inline constexpr std::size_t max_defines = 512;
inline constexpr std::size_t max_define_text = 60;

// The rewritten text. Every failure deletes the temporary source file and the
// scratch file; `source_name` is the source file as opened, for one message.
// Given a line map of the text, makes it a map of the rewritten text; given a
// record, adds the definitions and every substitution to it.
std::string substitute_defines(std::string_view text, std::string_view source_name, const FatalStop& stop,
                               LineMap* lines = nullptr, PrepRecord* record = nullptr);

// The define pass as a step of the passes run together over the lines of the
// program: it takes the include pass's text a line at a time and writes its
// own at the end of the prepared program. Its stops are the pipeline's.
class DefineStep {
public:
    virtual ~DefineStep() = default;
    // One line of the include pass's text, with its line end (the last may
    // lack one); `one_piece`: the line is read as a single piece. True when
    // what the pass writes of it is a single piece too (or nothing).
    virtual bool take_line(std::string_view line, bool one_piece, std::string& out) = 0;
    // After the last line.
    virtual void finish(std::string& out) = 0;
};

// Given a record, it adds the definitions; given `segments`, it says there
// which pieces it wrote of which.
std::unique_ptr<DefineStep> define_step(std::string_view source_name, const FatalStop& stop,
                                        PrepRecord* record = nullptr, PipelineSegments* segments = nullptr);

// The pass again over part of the text it read, with the definitions it
// found (the record's, in order): `in_section`, a part of the define section,
// else of the program after it.
std::string substitute_defines_again(std::string_view text, std::span<const DefineRecord> defines, bool in_section,
                                    const FatalStop& stop, LineMap& lines, PrepRecord& record);

}  // namespace vorn::prep
