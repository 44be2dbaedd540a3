# Cross-builds for Linux on another processor with the GNU cross compiler
# for BROJ_TRIPLET (aarch64-linux-gnu, say: Debian's g++-aarch64-linux-gnu),
# and runs what it builds with qemu-user, which needs no binfmt_misc.

# A fatal error in a toolchain file does not end project() at once: it goes
# on to check that it has a build program and a compiler, without running
# the modules that would have found them, and blames them too.  So before
# one, the build program is looked for as the generator would look, and a
# compiler named, for the error to be the only one.
macro(broj_before_fatal_error)
    if(CMAKE_GENERATOR MATCHES Ninja)
        include(CMakeNinjaFindMake)
    else()
        include(CMakeUnixFindMake)
    endif()
    set(CMAKE_CXX_COMPILER ${BROJ_TRIPLET}-g++)
endmacro()

if(NOT BROJ_TRIPLET)
    broj_before_fatal_error()
    message(FATAL_ERROR "Set BROJ_TRIPLET to the GNU triplet to build for, "
        "as the presets in CMakePresets.json do")
endif()
# try_compile reads this file again, and needs the triplet then too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BROJ_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${BROJ_TRIPLET})

find_program(BROJ_CROSS_CXX ${BROJ_TRIPLET}-g++)
if(NOT BROJ_CROSS_CXX)
    broj_before_fatal_error()
    message(FATAL_ERROR "No ${BROJ_TRIPLET}-g++ to build broj with; on "
        "Debian or Ubuntu: apt-get install g++-${BROJ_TRIPLET}")
endif()
set(CMAKE_CXX_COMPILER ${BROJ_CROSS_CXX})
set(sysroot /usr/${BROJ_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# qemu's names for the processors where they are not GNU's.
set(qemu ${CMAKE_SYSTEM_PROCESSOR})
if(qemu MATCHES "^i[3-6]86$")
    set(qemu i386)
elseif(qemu STREQUAL powerpc64le)
    set(qemu ppc64le)
endif()
# Without qemu (Debian's qemu-user) the tests skip, naming it.  -L lets a
# dynamic build find the target's loader and libraries.
find_program(BROJ_QEMU qemu-${qemu})
if(NOT BROJ_QEMU)
    set(BROJ_QEMU qemu-${qemu})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_QEMU} -L ${sysroot})
