// The word a misspelt one was meant to be: the "did you mean" of the
// compiler's notes and the editor's quick fixes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn {

// The fewest insertions, deletions and replacements of bytes that make `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The closest candidate within a small edit distance of the word: one edit for
// short words (up to 4 bytes), two for longer ones; empty when none is that
// close; a candidate spelt exactly as the word is passed over.
std::string_view closest(std::string_view word, const std::vector<std::string_view>& candidates);

}  // namespace vorn
