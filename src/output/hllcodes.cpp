/*
 * Builds a constant table of codes and display names from hllcodes.def, checks its order at
 * compile time and looks names up in it.
 */
#include "output/hllcodes.h"

#include "output/code_names.h"

namespace vorn {
namespace {

constexpr CodeName hllcode_rows[] = {
#define HLLCODE(code, identifier, display_name) {code, display_name},
#include "output/hllcodes.def"
#undef HLLCODE
};
static_assert(rises_by_code(hllcode_rows), "hllcodes.def rows go by rising code");

}  // namespace

std::string_view hllcode_name(int code) { return name_of_code(hllcode_rows, code); }

}  // namespace vorn
