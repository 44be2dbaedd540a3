# usage: cmake -P packaging/architectures.cmake
#
# Prints a line "PRESET TRIPLET" for each Linux cross-build preset of
# CMakePresets.json, which is the one list of the architectures that broj
# is built for besides the machine's own and Windows.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON preset GET "${presets}" configurePresets ${i})
    string(JSON base ERROR_VARIABLE none GET "${preset}" inherits)
    if(base STREQUAL linux-cross)
        string(JSON name GET "${preset}" name)
        string(JSON triplet GET "${preset}" cacheVariables BROJ_TRIPLET)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${triplet}")
    endif()
endforeach()
