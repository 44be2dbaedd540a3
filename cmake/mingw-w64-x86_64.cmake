# Cross-builds for Windows x86-64 with MinGW-w64, and runs what it builds
# with Wine.  Debian's compiler (g++-mingw-w64-x86-64-posix) carries a
# -posix suffix; Fedora's and MSYS2's do not, and have sysroots of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

find_program(BROJ_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(NOT BROJ_MINGW_CXX)
    # A fatal error in a toolchain file does not end project() at once: it
    # goes on to check that it has a build program and a compiler, without
    # running the modules that would have found them, and blames them too.
    # So the build program is looked for as the generator would look, and
    # the compiler named, for the error to be the only one.
    if(CMAKE_GENERATOR MATCHES Ninja)
        include(CMakeNinjaFindMake)
    else()
        include(CMakeUnixFindMake)
    endif()
    set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
    message(FATAL_ERROR "No MinGW-w64 to build broj.exe with; on Debian or "
        "Ubuntu: apt-get install g++-mingw-w64-x86-64-posix")
endif()
set(CMAKE_CXX_COMPILER ${BROJ_MINGW_CXX})
get_filename_component(bin ${BROJ_MINGW_CXX} DIRECTORY)
find_program(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres HINTS ${bin})

execute_process(COMMAND ${BROJ_MINGW_CXX} -print-sysroot
    OUTPUT_VARIABLE sysroot OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_DIRECTORY "${sysroot}")
    get_filename_component(sysroot ${bin}/../x86_64-w64-mingw32 ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Debian's wine64 puts its loader outside PATH; without Wine the tests
# skip, naming it.
find_program(BROJ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(NOT BROJ_WINE)
    set(BROJ_WINE wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_WINE})
