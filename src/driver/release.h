// The release of vornc and vorndump: what --version shows, as the package and
// the manual pages carry it. The project's CMake version is its one source.
#pragma once

#include <string_view>

namespace vorn {

std::string_view release_version();

}  // namespace vorn
