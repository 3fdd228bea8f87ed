// The process's standard input, output and error as C++ streams, made when
// first asked for. Setting up the standard iostreams costs a run more than
// compiling a small program; most runs never touch a stream.
#pragma once

#include <istream>
#include <ostream>

namespace vorn::platform {

// Standard input, read through the C library's stdin.
std::istream& standard_input_stream();

// Standard output, written through the C library's stdout; flushing it reaches the system.
std::ostream& standard_output_stream();

// Standard error, written through the C library's stderr; flushing it reaches the system.
std::ostream& standard_error_stream();

// Standard input and output pass bytes as they are, for a program that speaks a
// byte protocol on them. On Windows they start in text mode, which writes CR LF
// for each LF (a header line's CR LF becomes CR CR LF) and ends the input at a
// Ctrl-Z; on Linux they already pass bytes as they are. Call before any I/O.
void use_binary_standard_streams();

}  // namespace vorn::platform
