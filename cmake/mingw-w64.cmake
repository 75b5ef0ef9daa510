# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads flavour, for
# std::thread). Programs are linked statically: kvim3.exe needs no DLL but Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and headers come from MinGW's own tree and the prefixes named in
# CMAKE_FIND_ROOT_PATH; programs (code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${CMAKE_FIND_ROOT_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Static libraries list their own dependencies under Libs.private.
set(PKG_CONFIG_ARGN --static)
