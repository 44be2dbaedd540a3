# The latest entry of packaging/debian/changelog is the one record of a
# release: its version must be the project's, and its time, as
# BROJ_EPOCH (seconds since 1970, UTC) and BROJ_DATE (YYYY-MM-DD), dates
# the man page and every package, so that a build from a source tarball
# without git gives the same bytes as one from the checkout.
#
# Run as `cmake -P packaging/changelog.cmake`, it prints "VERSION EPOCH
# REVISION" of that entry, for scripts, where REVISION is its Debian
# revision; there -DBROJ_CHANGELOG=FILE reads FILE
# instead, as the test of the dates does.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED BROJ_CHANGELOG)
    set(changelog ${BROJ_CHANGELOG})
else()
    set(changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
endif()
file(READ ${changelog} text)
# The latest entry: its heading, and its trailer, which names who made it
# and when.
string(REGEX MATCH "^[^\n]*" heading "${text}")
string(FIND "${text}" "\n -- " end)
# Its version is the upstream one and a Debian revision, 1.0.0-1 say.
if(NOT heading MATCHES "^broj \\(([^)-]+)-([^)-]+)\\) " OR end EQUAL -1)
    message(FATAL_ERROR "packaging/debian/changelog does not start with an "
        "entry for broj VERSION-REVISION: ${heading}")
endif()
set(BROJ_VERSION ${CMAKE_MATCH_1})
set(BROJ_REVISION ${CMAKE_MATCH_2})
math(EXPR end "${end} + 1")
string(SUBSTRING "${text}" ${end} -1 trailer)
string(REGEX MATCH "^[^\n]*" trailer "${trailer}")
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    if(NOT BROJ_VERSION STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "The latest entry of packaging/debian/changelog "
            "is not for version ${PROJECT_VERSION}: ${heading}")
    endif()
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES
        ">  ([A-Z][a-z][a-z]), ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
    message(FATAL_ERROR "The latest entry of packaging/debian/changelog "
        "has no date of the form 'Sun, 20 Dec 2026 12:00:00 +0000': ${trailer}")
endif()
set(month_name ${CMAKE_MATCH_3})
set(day ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_4})
string(LENGTH ${day} digits)
if(digits EQUAL 1)
    set(day 0${day})
endif()
math(EXPR seconds "${CMAKE_MATCH_5} * 3600 + ${CMAKE_MATCH_6} * 60 + ${CMAKE_MATCH_7}")
list(FIND months ${month_name} month)
math(EXPR month "${month} + 1")

# Days since 1970-01-01 in the proleptic Gregorian calendar, counted from
# a year that starts in March so that the leap day comes last.
math(EXPR january_or_february "(14 - ${month}) / 12")
math(EXPR y "${year} - ${january_or_february}")
math(EXPR m "${month} + 12 * ${january_or_february} - 3")
math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${day} - 719469")
math(EXPR BROJ_EPOCH "${days} * 86400 + ${seconds}")

if(month LESS 10)
    set(month 0${month})
endif()
set(BROJ_DATE ${year}-${month}-${day})

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${BROJ_VERSION} ${BROJ_EPOCH} ${BROJ_REVISION}")
endif()
