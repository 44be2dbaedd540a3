# The plain archive of a build, as `cmake --build DIR --target package`
# makes it: on Linux broj-VERSION-linux-ARCH.tar.gz, with bin/broj, the
# man page and the licence under one folder, for any distribution; on
# Windows broj-VERSION-win64.zip, with broj.exe, a README.txt, the licence
# and the notices of what broj.exe holds.  Sorted, owned by root, with the
# modes that a umask of 022 gives and the release's time, so that anyone
# gets the same bytes from the same source.
#
# Run as cmake -DBUILD=DIR -DNAME=NAME -DFORMAT=tgz|zip -DEPOCH=SECONDS
# -DSTRIP=STRIP -DCXX=COMPILER -DSOURCE=DIR -P packaging/archive.cmake.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL EPOCH)
    message(WARNING "broj: SOURCE_DATE_EPOCH is $ENV{SOURCE_DATE_EPOCH}, but the "
        "archive takes the changelog's time, ${EPOCH}")
endif()
set(top ${BUILD}/archive/${NAME})
file(REMOVE_RECURSE ${BUILD}/archive)
if(FORMAT STREQUAL tgz)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${top} --strip
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    # Debian's and Fedora's strip drop the compiler's notes too.
    execute_process(COMMAND ${STRIP} --remove-section=.comment ${top}/bin/broj
        COMMAND_ERROR_IS_FATAL ANY)
    file(COPY_FILE ${SOURCE}/LICENSE ${top}/LICENSE)
else()
    # broj.exe is stripped as it is linked: strip would stamp it with the
    # time again.
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${top}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    # broj.exe holds parts of MinGW-w64's runtime, of winpthreads, whose
    # licence asks for its notice in every copy, and of GCC's libraries:
    # their licences go with it, as the packages it was built with carry
    # them: static-parts names those packages and their versions.
    execute_process(COMMAND ${SOURCE}/packaging/static-parts ${CXX}
            libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmsvcrt.a
        OUTPUT_VARIABLE parts OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" parts "${parts}")
    set(notice ${top}/THIRD-PARTY-NOTICES.txt)
    file(WRITE ${notice} "broj.exe is linked statically, so it holds parts of MinGW-w64's
runtime and of its winpthreads library, and of GCC's libstdc++ and
libgcc. Their copyright notices and licences follow, as the Debian
packages that broj.exe was built with carry them.
")
    set(copyrights)
    foreach(part IN LISTS parts)
        string(REPLACE " " ";" part "${part}")
        list(GET part 0 package)
        list(GET part 1 version)
        file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
        list(FIND copyrights ${copyright} seen)
        if(NOT seen EQUAL -1)
            continue()
        endif()
        list(APPEND copyrights ${copyright})
        file(READ ${copyright} text)
        file(APPEND ${notice} "\n\n==== As the Debian package ${package} ${version} carries them ====\n\n${text}")
    endforeach()
endif()

# Programs 0755, other files 0644, directories 0755, and every entry the
# release's time.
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
execute_process(COMMAND touch -h -d @${EPOCH} ${entries}
    WORKING_DIRECTORY ${BUILD}/archive COMMAND_ERROR_IS_FATAL ANY)

if(FORMAT STREQUAL tgz)
    set(archive ${BUILD}/${NAME}.tar.gz)
    execute_process(
        COMMAND tar --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner
            --mtime=@${EPOCH} ${NAME}
        COMMAND gzip -9n
        WORKING_DIRECTORY ${BUILD}/archive
        OUTPUT_FILE ${archive}
        COMMAND_ERROR_IS_FATAL ANY)
else()
    # zip writes times in local time, and -X leaves out owners and extra
    # times.
    file(GLOB_RECURSE files RELATIVE ${BUILD}/archive ${top}/*)
    list(SORT files)
    set(archive ${BUILD}/${NAME}.zip)
    file(REMOVE ${archive})
    set(ENV{TZ} UTC0)
    execute_process(COMMAND zip -X -D -q ${archive} ${files}
        WORKING_DIRECTORY ${BUILD}/archive
        COMMAND_ERROR_IS_FATAL ANY)
endif()
message(STATUS "broj: wrote ${archive}")
