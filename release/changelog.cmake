# packaging/debian/changelog is the one record of a release: its latest
# entry gives the version, the Debian revision, who made it and when, and
# its entries are the RPM's changelog too.  Read here as
# dpkg-parsechangelog reads it, so that a build without dpkg, from a
# source tarball, gives the same bytes as one from the checkout.
#
# Included, it sets, of the latest entry, BROJ_SOURCE, BROJ_VERSION (the
# upstream version), BROJ_REVISION (the Debian one), BROJ_DISTRIBUTION,
# BROJ_URGENCY, BROJ_MAINTAINER, BROJ_DATE_WRITTEN (as the trailer writes
# it, in the maker's own zone), BROJ_EPOCH (seconds since 1970, UTC) and
# BROJ_DATE (that instant's day in UTC, YYYY-MM-DD, for the man page); and
# BROJ_ENTRIES, the number of entries, with broj_entry_N_VERSION,
# _MAINTAINER, _EPOCH and _CHANGES (the lines between the heading and
# the trailer) for each entry N from 1, the latest.
#
# Run as `cmake -P release/changelog.cmake`, it prints "VERSION EPOCH
# REVISION" of the latest entry, for scripts; with -DFIELD=NAME it prints
# that field of it instead, as `dpkg-parsechangelog -S NAME` does (Source,
# Version, Distribution, Urgency, Maintainer, Date, Timestamp, Changes),
# and with -DFIELD=all every field, as dpkg-parsechangelog does.
# -DBROJ_CHANGELOG=FILE reads FILE instead, as the test of the dates does.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED BROJ_CHANGELOG)
    set(changelog ${BROJ_CHANGELOG})
else()
    set(changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
endif()

# broj_days(OUT YEAR MONTH DAY): days since 1970-01-01 in the proleptic
# Gregorian calendar, counted from a year that starts in March so that the
# leap day comes last.
function(broj_days out year month day)
    math(EXPR january_or_february "(14 - ${month}) / 12")
    math(EXPR y "${year} - ${january_or_february}")
    math(EXPR m "${month} + 12 * ${january_or_february} - 3")
    math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${day} - 719469")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

# broj_utc_day(OUT EPOCH): the day in UTC of EPOCH, as YYYY-MM-DD, by the
# inverse of broj_days; OUT_weekday is its weekday, 0 for Sunday.
function(broj_utc_day out epoch)
    # Rounded down, where math() would round towards zero.
    if(epoch LESS 0)
        math(EXPR days "(${epoch} - 86399) / 86400")
    else()
        math(EXPR days "${epoch} / 86400")
    endif()
    math(EXPR weekday "((${days} % 7) + 11) % 7")
    # Years of 400 (eras) from 0000-03-01, which is day -719468.
    math(EXPR z "${days} + 719468")
    math(EXPR era "${z} / 146097")
    math(EXPR doe "${z} - ${era} * 146097")
    math(EXPR yoe "(${doe} - ${doe} / 1460 + ${doe} / 36524 - ${doe} / 146096) / 365")
    math(EXPR doy "${doe} - (365 * ${yoe} + ${yoe} / 4 - ${yoe} / 100)")
    math(EXPR mp "(5 * ${doy} + 2) / 153")
    math(EXPR day "${doy} - (153 * ${mp} + 2) / 5 + 1")
    math(EXPR year "${yoe} + ${era} * 400")
    if(mp LESS 10)
        math(EXPR month "${mp} + 3")
    else()
        math(EXPR month "${mp} - 9")
        math(EXPR year "${year} + 1")
    endif()
    foreach(part month day)
        if(${part} LESS 10)
            set(${part} 0${${part}})
        endif()
    endforeach()
    set(${out} ${year}-${month}-${day} PARENT_SCOPE)
    set(${out}_weekday ${weekday} PARENT_SCOPE)
endfunction()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
# broj_epoch(OUT DATE): the instant of a trailer's DATE, as date -R writes
# it in any zone.
function(broj_epoch out date)
    if(NOT date MATCHES
            "^[A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "${changelog}: an entry is dated '${date}', not as "
            "date -R writes it: 'Sun, 20 Dec 2026 09:10:00 +0100'")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "${changelog}: no month ${CMAKE_MATCH_2} in the date '${date}'")
    endif()
    math(EXPR month "${month} + 1")
    # math() reads a number with a leading zero as decimal.
    math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    broj_days(days ${year} ${month} ${day})
    math(EXPR epoch "${days} * 86400 + ${seconds} - (${offset})")
    set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# The entries, a line at a time.
file(READ ${changelog} text)
set(BROJ_ENTRIES 0)
set(in_entry FALSE)
while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
        set(line "${text}")
        set(text "")
    else()
        string(SUBSTRING "${text}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    if(NOT in_entry)
        if(line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^([a-z0-9][a-z0-9+.-]+) \\(([^ ()]+)\\) ([^;]+); *(.*)$")
            message(FATAL_ERROR "${changelog}: '${line}' is not the heading of an "
                "entry: 'broj (VERSION-REVISION) DISTRIBUTION; urgency=URGENCY'")
        endif()
        math(EXPR BROJ_ENTRIES "${BROJ_ENTRIES} + 1")
        set(n ${BROJ_ENTRIES})
        set(broj_entry_${n}_SOURCE ${CMAKE_MATCH_1})
        set(broj_entry_${n}_FULL_VERSION ${CMAKE_MATCH_2})
        set(broj_entry_${n}_DISTRIBUTION ${CMAKE_MATCH_3})
        set(options "${CMAKE_MATCH_4}")
        set(broj_entry_${n}_URGENCY "")
        if(options MATCHES "(^|, *)urgency=([^ ,]+)")
            set(broj_entry_${n}_URGENCY ${CMAKE_MATCH_2})
        endif()
        set(broj_entry_${n}_HEADING "${line}")
        set(broj_entry_${n}_CHANGES "")
        set(in_entry TRUE)
    elseif(line MATCHES "^ -- (.+ <[^>]+>)  (.+)$")
        set(broj_entry_${n}_MAINTAINER "${CMAKE_MATCH_1}")
        set(broj_entry_${n}_DATE "${CMAKE_MATCH_2}")
        broj_epoch(broj_entry_${n}_EPOCH "${CMAKE_MATCH_2}")
        # As dpkg-parsechangelog gives them: no blank lines at either end.
        string(REGEX REPLACE "^\n+" "" changes "${broj_entry_${n}_CHANGES}")
        string(REGEX REPLACE "\n+$" "" broj_entry_${n}_CHANGES "${changes}")
        set(in_entry FALSE)
    elseif(line STREQUAL "" OR line MATCHES "^  ")
        string(APPEND broj_entry_${n}_CHANGES "${line}\n")
    else()
        message(FATAL_ERROR "${changelog}: the entry for "
            "${broj_entry_${n}_FULL_VERSION} has a line that is neither a change "
            "nor its trailer ' -- NAME <EMAIL>  DATE': '${line}'")
    endif()
endwhile()
if(in_entry OR BROJ_ENTRIES EQUAL 0)
    message(FATAL_ERROR "${changelog}: an entry without its trailer ' -- NAME <EMAIL>  DATE'")
endif()

# Each entry's version is the upstream one and a Debian revision, 1.0.0-1
# say.
foreach(n RANGE 1 ${BROJ_ENTRIES})
    if(NOT broj_entry_${n}_FULL_VERSION MATCHES "^([^-]+)-([^-]+)$")
        message(FATAL_ERROR "${changelog}: the version ${broj_entry_${n}_FULL_VERSION} "
            "is not VERSION-REVISION")
    endif()
    set(broj_entry_${n}_VERSION ${CMAKE_MATCH_1})
    set(broj_entry_${n}_REVISION ${CMAKE_MATCH_2})
endforeach()
foreach(field SOURCE VERSION REVISION DISTRIBUTION URGENCY MAINTAINER EPOCH)
    set(BROJ_${field} "${broj_entry_1_${field}}")
endforeach()
set(BROJ_DATE_WRITTEN "${broj_entry_1_DATE}")
broj_utc_day(BROJ_DATE ${BROJ_EPOCH})

# broj_field(OUT NAME): the field NAME of the latest entry, as
# dpkg-parsechangelog -S NAME gives it.
function(broj_field out name)
    if(name STREQUAL Version)
        set(value ${broj_entry_1_FULL_VERSION})
    elseif(name STREQUAL Date)
        set(value "${BROJ_DATE_WRITTEN}")
    elseif(name STREQUAL Timestamp)
        set(value ${BROJ_EPOCH})
    elseif(name STREQUAL Changes)
        # The heading, and each blank line as a lone dot.
        string(REGEX REPLACE "\n\n" "\n.\n" changes "${broj_entry_1_CHANGES}")
        string(REGEX REPLACE "\n\n" "\n.\n" changes "${changes}")
        set(value "\n${broj_entry_1_HEADING}\n.\n${changes}")
    elseif(name MATCHES "^(Source|Distribution|Urgency|Maintainer)$")
        string(TOUPPER ${name} name)
        set(value "${BROJ_${name}}")
    else()
        message(FATAL_ERROR "release/changelog.cmake: no field ${name}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED FIELD)
        set(value "${BROJ_VERSION} ${BROJ_EPOCH} ${BROJ_REVISION}")
    elseif(FIELD STREQUAL all)
        # Every field, as dpkg-parsechangelog prints them without -S.
        set(value "")
        foreach(name Source Version Distribution Urgency Maintainer Timestamp Date Changes)
            broj_field(field ${name})
            string(REPLACE "\n" "\n " field "${field}")
            string(APPEND value "${name}: ${field}\n")
        endforeach()
        string(REPLACE ": \n" ":\n" value "${value}")
        string(REGEX REPLACE "\n$" "" value "${value}")
    else()
        broj_field(value ${FIELD})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
endif()
