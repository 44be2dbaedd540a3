# broj_static_parts(VAR LIBRARY...): the Debian packages that hold the
# compiler's LIBRARYs (libc.a, say), parts of which a static link copies
# into broj.  stage.cmake ships their licences with broj.exe, and
# finish.cmake names their sources in the .deb's Built-Using.
function(broj_static_parts var)
    set(packages)
    foreach(library IN LISTS ARGN)
        execute_process(COMMAND ${CPACK_BROJ_CXX} -print-file-name=${library}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(REAL_PATH ${path} path)
        execute_process(COMMAND dpkg-query --search ${path}
            OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            message(FATAL_ERROR "broj: dpkg knows no package that holds ${path}")
        endif()
        string(REGEX REPLACE "[:,].*" "" owner "${owner}")
        list(APPEND packages ${owner})
    endforeach()
    list(REMOVE_DUPLICATES packages)
    set(${var} ${packages} PARENT_SCOPE)
endfunction()
