// The macro library pass: replaces every program line whose first word names a
// macro of the library by the macro's body, parameters replaced by the arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "prep/fatal_stop.h"
#include "prep/line_steps.h"
#include "prep/prep_record.h"

namespace vorn::prep {

// The library, below the directory the run works in.
inline constexpr std::string_view macro_library_name = "hll\\system.lib";

inline constexpr std::size_t max_macros = 49;
inline constexpr std::size_t max_macro_parameters = 10;

// The program with every macro call expanded, given the library's text. On a
// fatal error the temporary source file keeps the program as it came in. Given
// a line map of the text, makes it a map of the expanded text; given a record,
// adds the library's macros to it, the library being file `library_file` of the map.
std::string expand_macros(std::string_view text, std::string_view library, const FatalStop& stop,
                          LineMap* lines = nullptr, PrepRecord* record = nullptr, int32_t library_file = -1);

// The macro pass as a step of the passes run together over the lines of the
// program, given the library's text: it collects the macros at once (into a
// record, when given one, as expand_macros does). Its stops are the pipeline's.
std::unique_ptr<InPlaceStep> macro_step(std::string_view library, const FatalStop& stop, PrepRecord* record = nullptr,
                                        int32_t library_file = -1);

}  // namespace vorn::prep
