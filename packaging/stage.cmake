# CPack runs this on each package's staged install tree before it packs it:
# it adds what the package's format asks for and `cmake --install` leaves
# out, and gives every file the mode that Debian's and Fedora's give it,
# whatever the builder's umask.
set(top ${CPACK_TEMPORARY_DIRECTORY})
set(root ${top}${CPACK_PACKAGING_INSTALL_PREFIX})
set(debian ${CPACK_BROJ_SOURCE_DIR}/packaging/debian)
include(${CMAKE_CURRENT_LIST_DIR}/static-parts.cmake)

# Every time stamp is the release's, as the man page's date and the source
# tarball's are: a package dated otherwise could not be made again.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL CPACK_BROJ_EPOCH)
    message(WARNING "broj: SOURCE_DATE_EPOCH is $ENV{SOURCE_DATE_EPOCH}, but the "
        "package takes the changelog's time, ${CPACK_BROJ_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_BROJ_EPOCH})

if(NOT CPACK_GENERATOR STREQUAL ZIP)
    # Debian's and Fedora's strip drop the compiler's notes too.
    execute_process(COMMAND ${CPACK_BROJ_STRIP} --remove-section=.comment ${root}/bin/broj
        COMMAND_ERROR_IS_FATAL ANY)
endif()
if(CPACK_GENERATOR STREQUAL DEB)
    set(doc ${root}/share/doc/broj)
    file(MAKE_DIRECTORY ${doc})
    file(COPY ${debian}/copyright ${debian}/changelog DESTINATION ${doc})
    # -n keeps the file's name and time out of the gzip header.
    execute_process(
        COMMAND gzip -9n ${doc}/changelog ${root}/share/man/man1/broj.1
        COMMAND_ERROR_IS_FATAL ANY)
    if(CPACK_BROJ_STATIC)
        file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
        file(COPY_FILE ${debian}/lintian-overrides.${CPACK_BROJ_STATIC} ${root}/share/lintian/overrides/broj)
    endif()
elseif(CPACK_GENERATOR STREQUAL RPM)
    file(MAKE_DIRECTORY ${root}/share/licenses/broj)
    file(COPY_FILE ${CPACK_BROJ_SOURCE_DIR}/LICENSE ${root}/share/licenses/broj/LICENSE)
    execute_process(COMMAND gzip -9n ${root}/share/man/man1/broj.1
        COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL TGZ)
    file(COPY_FILE ${CPACK_BROJ_SOURCE_DIR}/LICENSE ${root}/LICENSE)
elseif(CPACK_GENERATOR STREQUAL ZIP)
    # broj.exe holds parts of MinGW-w64's runtime, of winpthreads, whose
    # licence asks for its notice in every copy, and of GCC's libraries:
    # their licences go with it, as the packages it was built with carry them.
    broj_static_parts(packages libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmsvcrt.a)
    set(notice ${top}/THIRD-PARTY-NOTICES.txt)
    file(WRITE ${notice} "broj.exe is linked statically, so it holds parts of MinGW-w64's
runtime and of its winpthreads library, and of GCC's libstdc++ and
libgcc. Their copyright notices and licences follow, as the Debian
packages that broj.exe was built with carry them.
")
    set(copyrights)
    foreach(package IN LISTS packages)
        file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
        list(FIND copyrights ${copyright} seen)
        if(NOT seen EQUAL -1)
            continue()
        endif()
        list(APPEND copyrights ${copyright})
        execute_process(COMMAND dpkg-query -W -f=${package}\ \${Version} ${package}
            OUTPUT_VARIABLE version)
        file(READ ${copyright} text)
        file(APPEND ${notice} "\n\n==== As the Debian package ${version} carries them ====\n\n${text}")
    endforeach()
endif()

# Programs 0755, other files 0644, directories 0755: what a umask of 022
# gives, and what a package's files must have.  And every file the
# release's time, which the formats only clamp newer times down to.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${top} ${top}/*)
foreach(entry IN LISTS entries ITEMS .)
    if(IS_DIRECTORY ${top}/${entry} OR entry MATCHES "(^|/)bin/[^/]+$|\\.exe$")
        file(CHMOD ${top}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${top}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${entries} .
    WORKING_DIRECTORY ${top} COMMAND_ERROR_IS_FATAL ANY)
