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

# qemu's name for the processor, as the architectures' table gives it;
# for a triplet that it does not have, GNU's.
include(${CMAKE_CURRENT_LIST_DIR}/../release/architectures.cmake)
set(qemu ${CMAKE_SYSTEM_PROCESSOR})
set(debian_architecture)
foreach(architecture IN LISTS BROJ_ARCHITECTURES)
    if(broj_${architecture}_TRIPLET STREQUAL BROJ_TRIPLET)
        set(qemu ${broj_${architecture}_QEMU})
        set(debian_architecture ${architecture})
    endif()
endforeach()

# The libraries are the cross compiler's own copies (libc6-dev-ARCH-cross
# and the like), unless a root of the architecture's own packages, as
# release/sysroot makes them in BROJ_SYSROOTS/ARCH, is there: then the
# headers, start files and libraries all come from it, and none from the
# copies, which the compiler would otherwise search first.
if(NOT BROJ_SYSROOT AND DEFINED ENV{BROJ_SYSROOTS} AND debian_architecture
        AND IS_DIRECTORY "$ENV{BROJ_SYSROOTS}/${debian_architecture}")
    set(BROJ_SYSROOT "$ENV{BROJ_SYSROOTS}/${debian_architecture}")
endif()
set(BROJ_SYSROOT "${BROJ_SYSROOT}" CACHE PATH
    "A root of the target's own C and C++ libraries to build with, or empty for the cross compiler's")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BROJ_SYSROOT)
if(BROJ_SYSROOT)
    set(sysroot ${BROJ_SYSROOT})
    set(CMAKE_SYSROOT ${sysroot})
    execute_process(COMMAND ${BROJ_CROSS_CXX} -dumpversion
        OUTPUT_VARIABLE major OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "^[0-9]+" major ${major})
    # Debian's folders are named by the multiarch tuple, which is not
    # always the triplet (i386-linux-gnu for i686-linux-gnu); GCC's own by
    # the triplet.
    execute_process(COMMAND ${BROJ_CROSS_CXX} -print-multiarch
        OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    # The compiler's own headers (stddef.h and the like) stay its own.
    set(own)
    foreach(name include include-fixed)
        execute_process(COMMAND ${BROJ_CROSS_CXX} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE "${path}" AND IS_DIRECTORY "${path}")
            string(APPEND own " -isystem ${path}")
        endif()
    endforeach()
    if(NOT EXISTS ${sysroot}/usr/include/c++/${major} OR NOT EXISTS ${sysroot}/usr/lib/${multiarch}/libc.a)
        broj_toolchain_error(${BROJ_CROSS_CXX} "${sysroot} holds no libc6-dev or \
libstdc++-${major}-dev of ${multiarch}; release/sysroot makes one")
    endif()
    set(CMAKE_CXX_FLAGS_INIT "-nostdinc -nostdinc++ \
-isystem ${sysroot}/usr/include/c++/${major} \
-isystem ${sysroot}/usr/include/${multiarch}/c++/${major} \
-isystem ${sysroot}/usr/include/c++/${major}/backward${own} \
-isystem ${sysroot}/usr/include/${multiarch} -isystem ${sysroot}/usr/include")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${sysroot}/usr/lib/gcc/${BROJ_TRIPLET}/${major}/ \
-B${sysroot}/usr/lib/${multiarch}/ -L${sysroot}/usr/lib/gcc/${BROJ_TRIPLET}/${major} \
-L${sysroot}/usr/lib/${multiarch}")
else()
    set(sysroot /usr/${BROJ_TRIPLET})
endif()
broj_sysroot(${sysroot})
# Without qemu (Debian's qemu-user) the tests skip, naming it.  -L lets a
# dynamic build find the target's loader and libraries.
find_program(BROJ_QEMU qemu-${qemu})
if(NOT BROJ_QEMU)
    set(BROJ_QEMU qemu-${qemu})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BROJ_QEMU} -L ${sysroot})
