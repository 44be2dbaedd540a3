# `cmake --build --preset NAME --target package` packages broj for the
# preset's system: on Linux a Debian package, an RPM (where rpmbuild is
# installed) and a plain .tar.gz; on Windows a zip.  Each carries the
# release's time and fixed owners and modes, so that anyone can build it
# again from the same source and get the same bytes.
set(CPACK_PACKAGE_NAME broj)
set(CPACK_PACKAGE_VENDOR "The broj authors")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_CONTACT "The broj authors <broj@example.org>"
    CACHE STRING "The Maintainer of broj's Debian package and the Packager of its RPM")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the value stored in the variable broj")
set(CPACK_PACKAGE_DESCRIPTION [[
broj writes one line to standard output, the Croatian for "the value
stored in the variable broj is 52":

  U varijabli broj pohranjena je vrijednost: 52

It reads no arguments, no standard input, no environment and no files.
It exits 0 when the line was written, and 1, with a diagnostic on
standard error, when standard output could not be written or the system
reported the failure only as it was closed. Like other commands, it is
ended by SIGPIPE when the reader of its pipe has gone.]])
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/stage.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/finish.cmake)
set(CPACK_BROJ_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_BROJ_EPOCH ${BROJ_EPOCH})
set(CPACK_BROJ_STRIP ${CMAKE_STRIP})
set(CPACK_BROJ_CXX ${CMAKE_CXX_COMPILER})
# How broj is linked: static, static-pie, or empty for a dynamic build.
get_target_property(link_options broj LINK_OPTIONS)
if(link_options MATCHES "-static-pie")
    set(CPACK_BROJ_STATIC static-pie)
elseif(link_options MATCHES "-static")
    set(CPACK_BROJ_STATIC static)
endif()

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    # broj.exe is stripped as it is linked.
    set(CPACK_PACKAGE_FILE_NAME broj-${PROJECT_VERSION}-win64)
else()
    # The target's architecture as Debian and as RPM name it; the build
    # machine's own would be wrong for a cross-build.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND dpkg-architecture -t ${triplet} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX MATCH "^[^-]+" rpm_arch ${triplet})
    if(triplet MATCHES "^arm.*-gnueabihf$")
        set(rpm_arch armv7hl)
    elseif(triplet MATCHES "^arm.*-gnueabi$")
        set(rpm_arch armv5tel)
    elseif(rpm_arch STREQUAL powerpc64le)
        set(rpm_arch ppc64le)
    endif()
    # A cross-build's preset is named for the Debian architecture it builds.
    if(deb_arch AND BROJ_ARCHITECTURE AND NOT deb_arch STREQUAL BROJ_ARCHITECTURE)
        message(FATAL_ERROR "broj: the preset ${BROJ_ARCHITECTURE} builds with "
            "${triplet}, which is Debian's ${deb_arch}")
    endif()

    set(CPACK_GENERATOR TGZ)
    if(deb_arch)
        list(APPEND CPACK_GENERATOR DEB)
    else()
        # apt refuses a package whose architecture is not Debian's name.
        set(deb_arch ${rpm_arch})
        message(STATUS "broj: no dpkg-architecture (Debian's dpkg-dev) to name "
            "the architecture, so no Debian package")
    endif()
    set(CPACK_STRIP_FILES ON)
    find_program(BROJ_RPMBUILD rpmbuild)
    if(BROJ_RPMBUILD)
        list(APPEND CPACK_GENERATOR RPM)
    else()
        message(STATUS "broj: no rpmbuild (Debian's rpm), so no RPM package")
    endif()
    set(CPACK_PACKAGE_FILE_NAME broj-${PROJECT_VERSION}-linux-${deb_arch})

    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    if(NOT CPACK_BROJ_STATIC)
        # Only a dynamic binary has libraries to depend on; a static one
        # names their sources in Built-Using instead (finish.cmake).
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    endif()

    set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${rpm_arch})
    set(CPACK_RPM_PACKAGE_RELEASE 1)
    set(CPACK_RPM_PACKAGE_SUMMARY "Print the value stored in the variable broj")
    set(CPACK_RPM_PACKAGE_LICENSE MIT)
    set(CPACK_RPM_PACKAGE_GROUP Applications/System)
    set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    # Two builds give the same bytes when the package's build time and host
    # and every file's time are the release's.  rpm's own finishing would
    # strip with the build machine's strip, wrong for a cross-build, and
    # link build IDs for debug packages that broj has none of; the binary
    # is stripped and the man page compressed already.
    set(CPACK_RPM_SPEC_MORE_DEFINE "
%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define __os_install_post %{nil}")
    # CPack makes an RPM relocatable when either setting says so, and the
    # generic one is on unless it is set.
    set(CPACK_PACKAGE_RELOCATABLE OFF)
    set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
    if(CPACK_BROJ_STATIC)
        # A static PIE has a hash table for the symbols it relocates itself
        # by, for which rpm would require a loader that it never calls.
        set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
    endif()
    # Without one of its own, CPack gives the RPM a changelog of its own.
    file(WRITE ${PROJECT_BINARY_DIR}/rpm-changelog "${BROJ_RPM_CHANGELOG}")
    set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
    set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/broj/LICENSE")
    # The system's own directories, which its filesystem package owns.
    set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        /usr/share/man /usr/share/man/man1 /usr/share/licenses)
endif()

include(CPack)
