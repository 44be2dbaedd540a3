# `cmake --build --preset NAME --target package` writes the plain archive
# of the preset's build into its build folder: on Linux the .tar.gz, on
# Windows the zip (packaging/archive.cmake).  The Debian package and the
# RPM are built from the source tarball by dpkg-buildpackage, from
# packaging/debian/, and by rpmbuild, from packaging/broj.spec.in:
# release/make builds all three.
if(WIN32)
    set(archive broj-${PROJECT_VERSION}-win64)
    set(format zip)
else()
    # The target's architecture as Debian names it: a cross-build's preset
    # is named for it, and a native build's is dpkg's own, which needs no
    # dpkg-dev, so that the archive's name does not change once that comes.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(BROJ_ARCHITECTURE)
        set(architecture ${BROJ_ARCHITECTURE})
        execute_process(COMMAND dpkg-architecture -t ${triplet} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(debian AND NOT debian STREQUAL BROJ_ARCHITECTURE)
            message(FATAL_ERROR "broj: the preset ${BROJ_ARCHITECTURE} builds with "
                "${triplet}, which is Debian's ${debian}")
        endif()
    elseif(NOT CMAKE_CROSSCOMPILING)
        execute_process(COMMAND dpkg --print-architecture
            OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    else()
        execute_process(COMMAND dpkg-architecture -t ${triplet} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT architecture)
        string(REGEX MATCH "^[^-]+" architecture ${triplet})
    endif()
    set(archive broj-${PROJECT_VERSION}-linux-${architecture})
    set(format tgz)
endif()
add_custom_target(package
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
        -DNAME=${archive} -DFORMAT=${format} -DEPOCH=${BROJ_EPOCH} -DSTRIP=${CMAKE_STRIP}
        -DCXX=${CMAKE_CXX_COMPILER} -P ${PROJECT_SOURCE_DIR}/packaging/archive.cmake
    DEPENDS broj
    VERBATIM)

