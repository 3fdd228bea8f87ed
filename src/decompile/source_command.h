// vorndump --source FILE.LOD [-o OUT.hll] [SWITCH...]: the program that
// compiles back to the download file, on standard output or into OUT.hll.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vorn::decompile {

// The exit status: 0 when the program compiles back to the file, 2 when some
// instructions could only be written as comments, 1 when the file is damaged,
// cannot have come from a program or cannot be read, or the program not written.
int source_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace vorn::decompile
