# Cross-builds for Windows x86-64 with Debian's MinGW-w64
# (g++-mingw-w64-x86-64-posix), and runs what it builds with Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

find_program(BROJ_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT BROJ_MINGW_CXX)
    message(FATAL_ERROR "No MinGW-w64 to build broj.exe with; on Debian or "
        "Ubuntu: apt-get install g++-mingw-w64-x86-64-posix")
endif()
set(CMAKE_CXX_COMPILER ${BROJ_MINGW_CXX})
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Debian's wine64 puts its loader outside PATH; without Wine the tests skip.
find_program(BROJ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(BROJ_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_WINE})
endif()
