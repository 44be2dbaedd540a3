# Cross-builds for Windows x86-64 with MinGW-w64, and runs what it builds
# with Wine.  Debian's compiler (g++-mingw-w64-x86-64-posix) carries a
# -posix suffix; Fedora's and MSYS2's do not, and have sysroots of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

find_program(BROJ_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(NOT BROJ_MINGW_CXX)
    broj_toolchain_error(x86_64-w64-mingw32-g++-posix "No MinGW-w64 to build broj.exe with; \
on Debian or Ubuntu: apt-get install g++-mingw-w64-x86-64-posix")
endif()
set(CMAKE_CXX_COMPILER ${BROJ_MINGW_CXX})
get_filename_component(bin ${BROJ_MINGW_CXX} DIRECTORY)
find_program(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres HINTS ${bin})

execute_process(COMMAND ${BROJ_MINGW_CXX} -print-sysroot
    OUTPUT_VARIABLE sysroot OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_DIRECTORY "${sysroot}")
    get_filename_component(sysroot ${bin}/../x86_64-w64-mingw32 ABSOLUTE)
endif()
broj_sysroot(${sysroot})

# Debian's wine64 puts its loader outside PATH; without Wine the tests
# skip, naming it.
find_program(BROJ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(NOT BROJ_WINE)
    set(BROJ_WINE wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_WINE})
