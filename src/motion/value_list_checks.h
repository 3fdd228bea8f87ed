// What a value list's reader accepts: the lists TURBO refuses, the header's axes
// codes and probe input, the values the header makes due, the bounds that refuse values.
// The reader checks the numbers written with them; the way back from a
// download file checks the words it holds, so both take only what compiles.
#pragma once

#include <cstdint>

#include "motion/command_words.h"
#include "motion/value_list_rows.h"

namespace vorn::value_list_rows {

// The lists TURBO refuses: the encoder filter and the halt on a position error.
inline bool turbo_refuses(TokenKind statement) { return statement == TokenKind::EN_ENCFLT || statement == TokenKind::EN_ERRHLT; }

inline bool is_probe_input(double value) {
    const int64_t input = truncate_number(value);
    return input == 1 || input == 2 || input == 4 || input == 8;
}

// The axis pairs of a vector block: 1-2, 3-4 or both.
inline bool is_block_code(double code) { return code == 3 || code == 12 || code == 15; }

// A master is one axis; its slaves exclude it.
inline bool is_master(int64_t code) { return selected_axes(code) == 1; }
inline bool slaves_exclude_master(int64_t master, int64_t slaves) { return (slaves & master) == 0; }

inline bool is_two_axes(int64_t code) { return selected_axes(code) == 2; }

// An axes code widened to the whole axis pairs it touches.
inline int64_t widened_to_pairs(int64_t code) { return code | ((code & 0x3) ? 0x3 : 0) | ((code & 0xC) ? 0xC : 0); }

// The header word whose axes the values are counted by (after the command code): the slaves where a master leads.
inline int counted_header_word(Header header) {
    const bool master_first =
        header == Header::master_slave || header == Header::master_slave_gear_probe || header == Header::master_slave_cam_probe;
    return master_first ? 2 : header_words(header);
}

inline int required_values(const ValueList& list, int64_t counted_code) {
    const int group = static_cast<int>(list.forms.size());
    switch (list.required.count) {
    case Count::per_axis: return selected_axes(counted_code) * group;
    case Count::per_pair: return touched_axis_pairs(counted_code) * group;
    case Count::exactly: return list.required.values;
    }
    return 0;
}

// Whether the bound refuses one more value after `values` values in an
// instruction of `word_count` words (a bound of values or words counts only
// values the position's form could take).
inline bool bound_reached(const Limit& bound, int values, int word_count) {
    return bound.unit == Unit::words ? word_count > bound.count : values >= bound.count;
}

// Whether `values` values in an instruction of `word_count` words are too few.
inline bool below_minimum(const Limit& minimum, int values, int word_count) {
    return (minimum.unit == Unit::words ? word_count : values) < minimum.count;
}

}  // namespace vorn::value_list_rows
