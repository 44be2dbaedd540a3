# CPack runs this on the staged install tree before it makes the Debian
# package: it adds what Debian asks of a package and `cmake --install`
# leaves out, and fixes the package's time stamps.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(debian ${CPACK_BROJ_SOURCE_DIR}/packaging/debian)
set(doc ${root}/share/doc/broj)
set(overrides ${root}/share/lintian/overrides)

# Every time stamp is the release's, unless the caller has chosen one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_BROJ_EPOCH})
endif()

set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(MAKE_DIRECTORY ${doc})
file(COPY ${debian}/copyright DESTINATION ${doc} FILE_PERMISSIONS ${file_mode})
file(COPY ${debian}/changelog DESTINATION ${doc} FILE_PERMISSIONS ${file_mode})

# -n keeps the file's name and time out of the gzip header.
execute_process(
    COMMAND gzip -9n ${doc}/changelog ${root}/share/man/man1/broj.1
    COMMAND_ERROR_IS_FATAL ANY)

if(CPACK_BROJ_STATIC)
    file(MAKE_DIRECTORY ${overrides})
    file(COPY_FILE ${debian}/lintian-overrides ${overrides}/broj)
    file(CHMOD ${overrides}/broj PERMISSIONS ${file_mode})
endif()

# Directories made here follow the umask; Debian's are 0755 whatever it is.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${root}/*)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry})
        file(CHMOD ${entry} PERMISSIONS ${file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
endforeach()
