# usage: cmake -DOUTPUT=FILE -P packaging/spec.cmake
#
# Writes broj's RPM spec, FILE, from packaging/broj.spec.in: its Version
# and Release are those of the changelog's latest entry, and so is the
# packager of the release's own build, and its %changelog is every entry
# of packaging/debian/changelog, as an RPM changelog writes it.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../release/changelog.cmake)
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(BROJ_RPM_CHANGELOG "")
foreach(n RANGE 1 ${BROJ_ENTRIES})
    # Dated to the second in UTC, as rpm since 4.14 reads an entry's date,
    # so that source_date_epoch_from_changelog gives the release's time.
    broj_utc_day(day ${broj_entry_${n}_EPOCH})
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" day ${day})
    math(EXPR month "${CMAKE_MATCH_2} - 1")
    list(GET months ${month} month)
    list(GET weekdays ${day_weekday} weekday)
    math(EXPR seconds "(${broj_entry_${n}_EPOCH} % 86400 + 86400) % 86400")
    math(EXPR hours "${seconds} / 3600")
    math(EXPR minutes "${seconds} % 3600 / 60")
    math(EXPR seconds "${seconds} % 60")
    foreach(part hours minutes seconds)
        if(${part} LESS 10)
            set(${part} 0${${part}})
        endif()
    endforeach()
    string(APPEND BROJ_RPM_CHANGELOG "* ${weekday} ${month} ${CMAKE_MATCH_3} ${hours}:${minutes}:${seconds} UTC "
        "${CMAKE_MATCH_1} ${broj_entry_${n}_MAINTAINER} - ${broj_entry_${n}_FULL_VERSION}\n")
    # A blank line would end the entry, and rpm expands a % even there.
    string(REPLACE "%" "%%" changes "${broj_entry_${n}_CHANGES}")
    # Each line loses the indent of two that Debian's have.  A line is
    # found by the newline before it, since REGEX REPLACE anchors ^ again
    # after each match.
    string(REGEX REPLACE "\n\n+" "\n" changes "\n${changes}")
    string(REPLACE "\n  " "\n" changes "${changes}")
    string(REPLACE "\n* " "\n- " changes "${changes}")
    string(SUBSTRING "${changes}" 1 -1 changes)
    string(APPEND BROJ_RPM_CHANGELOG "${changes}\n")
    if(n LESS BROJ_ENTRIES)
        string(APPEND BROJ_RPM_CHANGELOG "\n")
    endif()
endforeach()
string(REGEX REPLACE "\n$" "" BROJ_RPM_CHANGELOG "${BROJ_RPM_CHANGELOG}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/broj.spec.in ${OUTPUT} @ONLY)
