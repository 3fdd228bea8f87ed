// The process's standard input and standard error as C++ streams, made when
// first asked for. Setting up the standard iostreams costs a run more than
// compiling a small program; most runs never touch a stream.
#pragma once

#include <istream>
#include <ostream>

namespace vorn::platform {

// Standard input, read through the C library's stdin.
std::istream& standard_input_stream();

// Standard error, written through the C library's stderr; flushing it reaches the system.
std::ostream& standard_error_stream();

}  // namespace vorn::platform
