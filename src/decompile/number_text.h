// Numbers written back: the shortest decimal text whose reading gives the words
// an instruction holds, and the value of a controller float.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::decompile {

// The decimal text of `value` rounded to `digits` significant digits, as the
// scanner reads numbers: plain where 20 digits suffice, else with an exponent.
std::string decimal_text(double value, int digits);

// The value the scanner reads for a text decimal_text writes: its digits
// gathered in a double one by one, then multiplied by the power of ten of its
// scale (so not always the double nearest to the decimal).
double scanned_value(std::string_view text);

// The shortest decimal text near `estimate` whose value as the scanner reads it fits.
std::optional<std::string> shortest_text(double estimate, const std::function<bool(double)>& fits);

// Whether `value` is encoded as the controller float `words`.
bool encodes_to(double value, const std::array<uint16_t, 3>& words);

// The value the three words of a controller float stand for (low word first).
double controller_float_value(const std::array<uint16_t, 3>& words);

// The middle of the numbers whose controller float is `words`: a decimal
// rounded from it at enough digits falls among them.
double controller_float_middle(const std::array<uint16_t, 3>& words);

// The shortest number within [low, high] whose controller float is `words`.
std::optional<std::string> controller_float_text(const std::array<uint16_t, 3>& words, double low, double high);

}  // namespace vorn::decompile
