// Numbers written back: the shortest decimal text whose reading gives the words
// an instruction holds, and the value of a controller float.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorn::decompile {

// The decimal text of `value` rounded to `digits` significant digits, as the
// scanner reads numbers: plain where 20 digits suffice, else with an exponent.
std::string decimal_text(double value, int digits);

// The shortest decimal text near `estimate` whose value fits; a text is taken
// first only when the numbers an ulp either side fit too, so that a reading a
// little off still gives the same words.
std::optional<std::string> shortest_text(double estimate, const std::function<bool(double)>& fits);

// The value the three words of a controller float stand for (low word first).
double controller_float_value(const std::array<uint16_t, 3>& words);

// The shortest number within [low, high] whose controller float is `words`.
std::optional<std::string> controller_float_text(const std::array<uint16_t, 3>& words, double low, double high);

}  // namespace vorn::decompile
