# What the toolchain files share.

# broj_toolchain_error(COMPILER TEXT): ends the configure with TEXT, a
# toolchain's missing part.  A fatal error in a toolchain file does not
# end project() at once: it goes on to check that it has a build program
# and a compiler, without running the modules that would have found them,
# and blames them too.  So the build program is looked for as the
# generator would look, and COMPILER named, for TEXT to be the only error.
macro(broj_toolchain_error compiler text)
    if(CMAKE_GENERATOR MATCHES Ninja)
        include(CMakeNinjaFindMake)
    else()
        include(CMakeUnixFindMake)
    endif()
    set(CMAKE_CXX_COMPILER ${compiler})
    message(FATAL_ERROR "${text}")
endmacro()

# broj_sysroot(SYSROOT): the target's libraries and headers from SYSROOT
# alone, the programs from the machine.
macro(broj_sysroot sysroot)
    set(CMAKE_FIND_ROOT_PATH ${sysroot})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endmacro()
