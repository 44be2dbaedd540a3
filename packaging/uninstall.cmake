# Removes what `cmake --install DIR` put, as `cmake --build DIR --target
# uninstall`: the files that DIR/install_manifest.txt lists, and nothing
# else.  The folders stay, as the manifest does not list them and other
# files may be in them.  A file that is gone already is named and passed
# over; one that cannot be removed fails the uninstall, once the rest are
# removed.
#
# Run as cmake -DBUILD=DIR -P packaging/uninstall.cmake.
set(manifest ${BUILD}/install_manifest.txt)
if(NOT EXISTS ${manifest})
    message(FATAL_ERROR "broj: nothing to uninstall: there is no ${manifest}, "
        "which cmake --install ${BUILD} writes")
endif()
# The manifest's paths leave out DESTDIR, which the install keeps beside
# it, so that an uninstall without it does not remove another install's
# files outside DESTDIR.
set(destdir "$ENV{DESTDIR}")
if(EXISTS ${BUILD}/install_destdir.txt)
    file(READ ${BUILD}/install_destdir.txt installed)
    if(NOT destdir STREQUAL "" AND NOT destdir STREQUAL installed)
        message(FATAL_ERROR "broj: DESTDIR is ${destdir}, but the install was "
            "into DESTDIR=${installed}")
    endif()
    set(destdir "${installed}")
endif()

file(STRINGS ${manifest} files)
set(left)
foreach(file IN LISTS files)
    set(path "${destdir}${file}")
    if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
        message(NOTICE "broj: ${path} is gone already")
        continue()
    endif()
    # file(REMOVE) says nothing when it cannot.
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        list(APPEND left "${path}")
    else()
        message(STATUS "Removed: ${path}")
    endif()
endforeach()
if(left)
    list(JOIN left "\n  " left)
    message(FATAL_ERROR "broj: could not remove\n  ${left}\n"
        "An install made with sudo is removed with sudo: sudo cmake --build "
        "${BUILD} --target uninstall")
endif()
