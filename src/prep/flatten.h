// The flattening pass: rewrites every assignment that holds more than one
// operation into simple statements on the temporaries var121 to var128,
// followed by the assignment of the final result.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "prep/fatal_stop.h"
#include "prep/line_steps.h"

namespace vorn::prep {

inline constexpr int temporary_count = 8;
inline constexpr int first_temporary = 121;
inline constexpr std::size_t max_generated_statements = 50;

// Whether the piece is an assignment with at least two operations: each
// function name, operator character other than "=" and "table_" counts,
// overlapping matches included ("arctan" counts twice, holding "tan").
bool needs_flattening(std::string_view piece);

// The flattened program. On a fatal error the temporary source file keeps the
// program as it came in and the scratch file holds the lines flattened so far.
// Given a line map of the text, makes it a map of the flattened text.
std::string flatten_expressions(std::string_view text, const FatalStop& stop, LineMap* lines = nullptr);

// The flattening as the last step of the passes run together over the lines of
// the program. Its stops are the pipeline's.
std::unique_ptr<InPlaceStep> flatten_step(const FatalStop& stop);

}  // namespace vorn::prep
