# The Windows programs, cross-built on Debian with MinGW-w64 (tools/setup windows
# installs the compilers, and GoogleTest and nlohmann-json for them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The POSIX thread model: the C++ threads and mutexes of the standard library.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Libraries and packages come from Debian's MinGW-w64 tree and the prefix that
# tools/setup windows fills, never from the host's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/local/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs (and GoogleTest's discovery of their tests) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
