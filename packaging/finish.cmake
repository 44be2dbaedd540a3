# CPack runs this on each package it has made, before it copies it out of
# its own tree: it makes again, with fixed owners, modes, order and times,
# what CPack makes with those of the build machine.  stage.cmake has set
# SOURCE_DATE_EPOCH.
set(epoch $ENV{SOURCE_DATE_EPOCH})
set(top ${CPACK_TEMPORARY_DIRECTORY})
get_filename_component(name ${top} NAME)
include(${CMAKE_CURRENT_LIST_DIR}/static-parts.cmake)

if(CPACK_GENERATOR STREQUAL DEB)
    # CPack's ar members take the umask's modes, and it has no Built-Using;
    # dpkg-deb writes fixed ones, from a tree of the package's own files.
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/dpkg-deb)
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    file(COPY ${top}/usr DESTINATION ${tree})
    execute_process(COMMAND dpkg-deb --control ${CPACK_PACKAGE_FILES} ${tree}/DEBIAN
        COMMAND_ERROR_IS_FATAL ANY)
    # Installed-Size as dpkg-gencontrol counts it, in KiB: each file's size
    # rounded up, and one for each folder.  Newer CPacks add the folders'
    # own sizes, which differ from one file system to the next.
    file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/usr/*)
    set(size 1)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${entry} OR IS_SYMLINK ${entry})
            math(EXPR size "${size} + 1")
        else()
            file(SIZE ${entry} bytes)
            math(EXPR size "${size} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control "${control}")
    if(CPACK_BROJ_STATIC)
        # Debian names the sources of what a static binary holds.
        broj_static_parts(packages libc.a libstdc++.a libgcc.a libgcc_eh.a)
        set(sources)
        foreach(package IN LISTS packages)
            execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${package}
                OUTPUT_VARIABLE source)
            list(APPEND sources "${source}")
        endforeach()
        list(REMOVE_DUPLICATES sources)
        list(SORT sources)
        list(JOIN sources ", " built_using)
        string(REPLACE "\nPriority:" "\nBuilt-Using: ${built_using}\nPriority:"
            control "${control}")
        if(NOT control MATCHES "\nBuilt-Using:")
            message(FATAL_ERROR "broj: no Priority field to put Built-Using before")
        endif()
    endif()
    file(WRITE ${tree}/DEBIAN/control "${control}")
    file(GLOB control_files ${tree}/DEBIAN/*)
    file(CHMOD ${control_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(CHMOD ${tree} ${tree}/DEBIAN PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    execute_process(COMMAND find . -exec touch -h -d @${epoch} {} +
        WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${CPACK_PACKAGE_FILES}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL TGZ)
    # CPack's tar takes the builder's owner and the folder's order.
    file(REMOVE ${CPACK_PACKAGE_FILES})
    execute_process(
        COMMAND tar --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner
            --mtime=@${epoch} ${name}
        COMMAND gzip -9n
        WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
        OUTPUT_FILE ${CPACK_PACKAGE_FILES}
        COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL ZIP)
    # CPack's zip takes the files' times and the folder's order.  zip
    # writes times in local time, and -X leaves out owners and extra times.
    file(GLOB_RECURSE files RELATIVE ${CPACK_TOPLEVEL_DIRECTORY} ${top}/*)
    list(SORT files)
    file(REMOVE ${CPACK_PACKAGE_FILES})
    set(ENV{TZ} UTC0)
    execute_process(COMMAND zip -X -D -q ${CPACK_PACKAGE_FILES} ${files}
        WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
