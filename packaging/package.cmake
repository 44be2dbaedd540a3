# `cmake --build --preset default --target package` makes broj's Debian
# package, and `--preset windows` its zip for Windows.
set(CPACK_PACKAGE_NAME broj)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_CONTACT "The broj authors <broj@example.org>"
    CACHE STRING "The Maintainer of broj's Debian package")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME broj-${PROJECT_VERSION}-win64)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "print the value stored in the variable broj")
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
broj writes one line to standard output, the Croatian for "the value
stored in the variable broj is 52":

  U varijabli broj pohranjena je vrijednost: 52

It reads no arguments, no standard input, no environment and no files.
It exits 0 when the line was written, and 1, with a diagnostic on
standard error, when standard output could not be written or the system
reported the failure only as it was closed. Like other commands, it is
ended by SIGPIPE when the reader of its pipe has gone.]])

    # What Debian asks of a package that `cmake --install` does not do.
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian.cmake)
    set(CPACK_BROJ_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(CPACK_BROJ_EPOCH ${BROJ_EPOCH})
    get_target_property(link_options broj LINK_OPTIONS)
    if(link_options MATCHES "-static")
        set(CPACK_BROJ_STATIC ON)
    endif()
endif()

include(CPack)
