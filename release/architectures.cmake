# usage: cmake -P release/architectures.cmake
#
# Prints a line "PRESET TRIPLET" for each Linux cross-build preset of
# CMakePresets.json, which is the one list of the architectures that broj
# is built for besides the machine's own and Windows.
cmake_minimum_required(VERSION 3.21)
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON preset GET "${presets}" configurePresets ${i})
    string(JSON name GET "${preset}" name)
    # "inherits" is a name or a list of names.
    string(JSON type ERROR_VARIABLE none TYPE "${preset}" inherits)
    set(bases)
    if(type STREQUAL STRING)
        string(JSON bases GET "${preset}" inherits)
    elseif(type STREQUAL ARRAY)
        string(JSON n LENGTH "${preset}" inherits)
        math(EXPR n "${n} - 1")
        foreach(j RANGE ${n})
            string(JSON base GET "${preset}" inherits ${j})
            list(APPEND bases ${base})
        endforeach()
    elseif(type)
        message(FATAL_ERROR "CMakePresets.json: the preset ${name} inherits "
            "neither a name nor a list of names")
    endif()
    if(linux-cross IN_LIST bases)
        string(JSON triplet ERROR_VARIABLE no_triplet GET "${preset}" cacheVariables BROJ_TRIPLET)
        if(no_triplet)
            message(FATAL_ERROR "CMakePresets.json: the preset ${name} sets no BROJ_TRIPLET")
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${triplet}")
    endif()
endforeach()
