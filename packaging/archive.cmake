# The plain archive of a build, as `cmake --build DIR --target package`
# makes it: on Linux broj-VERSION-linux-ARCH.tar.gz, with bin/broj, the
# man page, the licence and the notice of release/notice, of the
# libraries that broj holds, under one folder, for any distribution; on
# Windows broj-VERSION-win64.zip, with broj.exe, a README.txt, the licence
# and the notice, all text in Windows' line ends.  Sorted, owned by root,
# with the modes that a umask of 022 gives and the release's time (in the
# zip, to an even second), so that anyone gets the same bytes from the
# same source.
#
# Run as cmake -DBUILD=DIR -DNAME=NAME -DFORMAT=tgz|zip -DEPOCH=SECONDS
# -DSTRIP=STRIP -DCXX=COMPILER -DSOURCE=DIR -P packaging/archive.cmake.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL EPOCH)
    message(WARNING "broj: SOURCE_DATE_EPOCH is $ENV{SOURCE_DATE_EPOCH}, but the "
        "archive takes the changelog's time, ${EPOCH}")
endif()
# What makes the archive, looked for as it is made, so that a tool
# installed since the configure is found.  All that are missing are named
# at once, with the Debian packages that have them.
if(FORMAT STREQUAL tgz)
    set(archive ${BUILD}/${NAME}.tar.gz)
    set(tools tar gzip)
    if(NOT EXISTS "${STRIP}")
        message(FATAL_ERROR "No strip to strip bin/broj with: CMake found none "
            "for ${CXX}; install the compiler's binutils")
    endif()
else()
    set(archive ${BUILD}/${NAME}.zip)
    set(tools zip)
endif()
set(missing)
foreach(tool IN LISTS tools)
    # Not named as the tool: if() would read a variable zip for the word.
    find_program(${tool}_program ${tool} NO_CACHE)
    if(NOT ${tool}_program)
        list(APPEND missing ${tool})
    endif()
endforeach()
if(missing)
    # Each tool's Debian package has its name.
    list(JOIN missing " or " names)
    list(JOIN missing " " packages)
    get_filename_component(file ${archive} NAME)
    message(FATAL_ERROR "No ${names} to make ${file} with; on Debian or "
        "Ubuntu: apt-get install ${packages}")
endif()

set(top ${BUILD}/archive/${NAME})
file(REMOVE_RECURSE ${BUILD}/archive)
# As a component, whose install manifest is a file of its own: the build's
# install_manifest.txt is root's after a sudo install.
if(FORMAT STREQUAL tgz)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component Unspecified --prefix ${top} --strip
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    # Debian's and Fedora's strip drop the compiler's notes too.
    execute_process(COMMAND ${STRIP} --remove-section=.comment ${top}/bin/broj
        COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${SOURCE}/LICENSE ${top}/LICENSE)
    execute_process(COMMAND ${SOURCE}/release/notice ${CXX} ${BUILD}/broj.map
        OUTPUT_FILE ${top}/THIRD-PARTY-NOTICES COMMAND_ERROR_IS_FATAL ANY)
else()
    # broj.exe is stripped as it is linked: strip would stamp it with the
    # time again.
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component Unspecified --prefix ${top}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    # What broj.exe holds of MinGW-w64's runtime and of GCC's libraries,
    # with their licences, for a Windows user to read as the rest.
    execute_process(COMMAND ${SOURCE}/release/notice ${CXX} ${BUILD}/broj.map
        OUTPUT_VARIABLE notice COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" "\r\n" notice "${notice}")
    file(WRITE ${top}/THIRD-PARTY-NOTICES.txt "${notice}")
endif()

# Programs 0755, other files 0644, directories 0755, and every entry the
# release's time.  A zip's times are DOS times, to two seconds, and zip
# rounds an odd second up, past the release; so a zip's entries are dated
# the even second at or before it, as every reader shows them.  Info-ZIP's
# extended time would keep the odd second for unzip, but Windows reads the
# DOS time, which would still be a second late.
set(time ${EPOCH})
if(FORMAT STREQUAL zip)
    math(EXPR time "${EPOCH} - ${EPOCH} % 2")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${BUILD}/archive ${top}/*)
list(APPEND entries ${NAME})
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${BUILD}/archive/${entry} OR entry MATCHES "(^|/)bin/[^/]+$|\\.exe$")
        file(CHMOD ${BUILD}/archive/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${BUILD}/archive/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
execute_process(COMMAND touch -h -d @${time} ${entries}
    WORKING_DIRECTORY ${BUILD}/archive COMMAND_ERROR_IS_FATAL ANY)

if(FORMAT STREQUAL tgz)
    execute_process(
        COMMAND ${tar_program} --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner
            --mtime=@${EPOCH} ${NAME}
        COMMAND ${gzip_program} -9n
        WORKING_DIRECTORY ${BUILD}/archive
        OUTPUT_FILE ${archive}
        COMMAND_ERROR_IS_FATAL ANY)
else()
    # zip writes times in local time, and -X leaves out owners and extra
    # times.
    file(GLOB_RECURSE files RELATIVE ${BUILD}/archive ${top}/*)
    list(SORT files)
    file(REMOVE ${archive})
    set(ENV{TZ} UTC0)
    execute_process(COMMAND ${zip_program} -X -D -q ${archive} ${files}
        WORKING_DIRECTORY ${BUILD}/archive
        COMMAND_ERROR_IS_FATAL ANY)
endif()
message(STATUS "broj: wrote ${archive}")
