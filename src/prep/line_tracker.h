// How a text pass keeps the line map: while it writes its output, it marks
// where the text of each input piece begins; at its end the marks become one
// origin per piece of the output. A pass given no map tracks nothing.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "output/line_map.h"

namespace vorn::prep {

class LineTracker {
public:
    // `map` describes the pieces of the pass's input; null to track nothing.
    explicit LineTracker(LineMap* map) : map_(map) {}

    // From `output_offset` on, the output holds text of input piece `input_piece` (from 0).
    void from_piece(std::size_t output_offset, std::size_t input_piece) {
        if (map_) mark(output_offset, input_piece < map_->lines.size() ? map_->lines[input_piece] : LineOrigin{});
    }

    // From `output_offset` on, the output holds text from `origin`.
    void from(std::size_t output_offset, LineOrigin origin) {
        if (map_) mark(output_offset, origin);
    }

    // Replaces the map's lines by one origin per piece of `output`: the origin
    // of the text its first character came from.
    void finish(std::string_view output);

private:
    void mark(std::size_t output_offset, LineOrigin origin) { marks_.emplace_back(output_offset, origin); }

    LineMap* map_;
    std::vector<std::pair<std::size_t, LineOrigin>> marks_;  // output offsets, ascending
};

}  // namespace vorn::prep
