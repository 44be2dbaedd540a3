# usage: cmake -P release/architectures.cmake
#
# The Linux architectures that broj is built for besides the machine's
# own, one a cross-build preset of CMakePresets.json, which is their one
# table: the preset is named for the Debian architecture, sets the GNU
# triplet of its compiler as BROJ_TRIPLET, and gives in its vendor field
# "broj/architecture" RPM's name for it, qemu's, and the Debian releases
# of which it is a port.
#
# Run as a script, it prints a line "PRESET TRIPLET RPM QEMU PORTS" for
# each, where PORTS are the releases' codenames joined by commas.
# Included, it sets BROJ_ARCHITECTURES, the presets, and for each PRESET
# broj_PRESET_TRIPLET, broj_PRESET_RPM, broj_PRESET_QEMU and
# broj_PRESET_PORTS.
cmake_minimum_required(VERSION 3.21)
# A function, so that only what it sets reaches the file that includes it.
function(broj_read_architectures)
    file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../CMakePresets.json presets)
    string(JSON count LENGTH "${presets}" configurePresets)
    math(EXPR last "${count} - 1")
    set(BROJ_ARCHITECTURES)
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
        if(NOT linux-cross IN_LIST bases)
            continue()
        endif()
        string(JSON triplet ERROR_VARIABLE missing GET "${preset}" cacheVariables BROJ_TRIPLET)
        if(missing)
            message(FATAL_ERROR "CMakePresets.json: the preset ${name} sets no BROJ_TRIPLET")
        endif()
        foreach(field rpm qemu)
            string(JSON ${field} ERROR_VARIABLE missing GET "${preset}" vendor broj/architecture ${field})
            if(missing)
                message(FATAL_ERROR "CMakePresets.json: the preset ${name} gives no "
                    "${field} in its vendor field broj/architecture")
            endif()
        endforeach()
        string(JSON n ERROR_VARIABLE missing LENGTH "${preset}" vendor broj/architecture ports)
        if(missing)
            message(FATAL_ERROR "CMakePresets.json: the preset ${name} gives no list of "
                "ports in its vendor field broj/architecture")
        endif()
        set(ports)
        math(EXPR n "${n} - 1")
        foreach(j RANGE ${n})
            string(JSON port GET "${preset}" vendor broj/architecture ports ${j})
            list(APPEND ports ${port})
        endforeach()
        list(APPEND BROJ_ARCHITECTURES ${name})
        set(broj_${name}_TRIPLET ${triplet} PARENT_SCOPE)
        set(broj_${name}_RPM ${rpm} PARENT_SCOPE)
        set(broj_${name}_QEMU ${qemu} PARENT_SCOPE)
        set(broj_${name}_PORTS ${ports} PARENT_SCOPE)
    endforeach()
    set(BROJ_ARCHITECTURES ${BROJ_ARCHITECTURES} PARENT_SCOPE)
endfunction()
broj_read_architectures()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    foreach(name IN LISTS BROJ_ARCHITECTURES)
        list(JOIN broj_${name}_PORTS , ports)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo
            "${name} ${broj_${name}_TRIPLET} ${broj_${name}_RPM} ${broj_${name}_QEMU} ${ports}")
    endforeach()
endif()
