// The printf dialect that formats are checked against: the one the C library
// formats in as the build uses it. On Windows that is MinGW's own formatting
// (the C standard's, as on Linux), which the build selects.
#pragma once

#include <cstdio>

#if defined(__MINGW_PRINTF_FORMAT)
#define VORN_PRINTF_DIALECT __MINGW_PRINTF_FORMAT
#else
#define VORN_PRINTF_DIALECT printf
#endif
