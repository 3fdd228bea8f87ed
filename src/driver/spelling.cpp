/*
 * Counts the byte edits between two words and picks the nearest candidate, the earliest one on a
 * tie.
 */
#include "driver/spelling.h"

#include <algorithm>

namespace vorn {

std::size_t edit_distance(std::string_view a, std::string_view b) {
    // One row of the edit table serves for all: row[j] is the distance from the bytes of `a` read
    // so far to the first j bytes of `b`.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string_view closest(std::string_view word, const std::vector<std::string_view>& candidates) {
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    std::string_view best;
    std::size_t best_distance = allowed + 1;
    for (std::string_view candidate : candidates) {
        // The distance is never less than the difference in length, so these need no measuring.
        if (candidate == word || candidate.size() + allowed < word.size() || word.size() + allowed < candidate.size())
            continue;
        const std::size_t distance = edit_distance(word, candidate);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace vorn
