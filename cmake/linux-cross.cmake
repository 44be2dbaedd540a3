# Cross-builds for Linux on another processor with the GNU cross compiler
# for BROJ_TRIPLET (aarch64-linux-gnu, say: Debian's g++-aarch64-linux-gnu),
# and runs what it builds with qemu-user, which needs no binfmt_misc.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(NOT BROJ_TRIPLET)
    broj_toolchain_error(g++ "Set BROJ_TRIPLET to the GNU triplet to build for, \
as the presets in CMakePresets.json do")
endif()
# try_compile reads this file again, and needs the triplet then too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BROJ_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${BROJ_TRIPLET})

find_program(BROJ_CROSS_CXX ${BROJ_TRIPLET}-g++)
if(NOT BROJ_CROSS_CXX)
    broj_toolchain_error(${BROJ_TRIPLET}-g++ "No ${BROJ_TRIPLET}-g++ to build broj with; \
on Debian or Ubuntu: apt-get install g++-${BROJ_TRIPLET}")
endif()
set(CMAKE_CXX_COMPILER ${BROJ_CROSS_CXX})
set(sysroot /usr/${BROJ_TRIPLET})
broj_sysroot(${sysroot})

# qemu's name for the processor, as the architectures' table gives it;
# for a triplet that it does not have, GNU's.
include(${CMAKE_CURRENT_LIST_DIR}/../release/architectures.cmake)
set(qemu ${CMAKE_SYSTEM_PROCESSOR})
foreach(architecture IN LISTS BROJ_ARCHITECTURES)
    if(broj_${architecture}_TRIPLET STREQUAL BROJ_TRIPLET)
        set(qemu ${broj_${architecture}_QEMU})
    endif()
endforeach()
# Without qemu (Debian's qemu-user) the tests skip, naming it.  -L lets a
# dynamic build find the target's loader and libraries.
find_program(BROJ_QEMU qemu-${qemu})
if(NOT BROJ_QEMU)
    set(BROJ_QEMU qemu-${qemu})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_QEMU} -L ${sysroot})
