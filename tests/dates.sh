#!/bin/sh
# usage: dates.sh CMAKE SOURCE
#
# Dates a changelog at each time of the table, in the zone of its row, has
# CMAKE read it with SOURCE's release/changelog.cmake and configure
# SOURCE's man page from it, as the build does, and compares the fields
# that the script prints with those that dpkg-parsechangelog reads, the epoch
# with what date(1) makes of the same time, and the man page's date with
# that instant's day in UTC.  Exits 77 (skipped) without a date that takes
# -d, as GNU's does, or without dpkg-parsechangelog (dpkg-dev).

cmake=$1 source=$2
if ! date -u -d '1 Jan 1970 00:00:00' +%s >/dev/null 2>&1; then
    echo "SKIP: needs a date that takes -d"
    exit 77
fi
if ! command -v dpkg-parsechangelog >/dev/null; then
    echo "SKIP: needs dpkg-parsechangelog, of dpkg-dev"
    exit 77
fi
export LC_ALL=C

# Each row is a time as the changelog writes it, without its weekday, its
# zone, and the fault that it would show.
table() {
    cat <<'ROWS'
1 Jan 1970 00:00:00     +0000  the epoch itself
5 Dec 2026 08:10:00     +0000  a day of one digit
07 Dec 2026 08:10:00    +0000  a day of one digit, padded as date -R pads it
31 Dec 2026 23:59:59    +0000  the last second of a year
1 Jan 2027 00:00:00     +0000  January, counted with the year before
28 Feb 2027 12:00:00    +0000  February of a common year
1 Mar 2027 00:00:00     +0000  the day after it
30 Apr 2027 12:00:00    +0000  each other month's name and length
31 May 2027 12:00:00    +0000  each other month's name and length
30 Jun 2027 12:00:00    +0000  each other month's name and length
31 Jul 2027 12:00:00    +0000  each other month's name and length
31 Aug 2027 12:00:00    +0000  each other month's name and length
30 Sep 2027 12:00:00    +0000  each other month's name and length
31 Oct 2027 12:00:00    +0000  each other month's name and length
30 Nov 2027 12:00:00    +0000  each other month's name and length
29 Feb 2028 12:00:00    +0000  the leap day
1 Mar 2028 00:00:00     +0000  the day after it
29 Feb 2000 06:30:00    +0000  a leap day by the rule of 400 years
1 Mar 2000 00:00:00     +0000  the day after it
28 Feb 2100 23:59:59    +0000  no leap day, by the rule of 100 years
1 Mar 2100 00:00:00     +0000  the day after it
19 Jan 2038 03:14:08    +0000  past a signed 32-bit count of seconds
1 Jan 2029 00:30:07     +0100  east of UTC, the year before in UTC, at an odd second
31 Dec 2026 21:00:01    -0500  west of UTC, the year after in UTC
1 Mar 2028 05:29:59     +0530  half an hour east, the leap day in UTC
28 Feb 2027 12:00:00    -1200  the farthest west, the day after in UTC
20 Dec 2026 09:10:00    +1400  the farthest east, the day before in UTC
1 Jan 1970 00:30:00     +0100  before the epoch in UTC
ROWS
}

rm -rf dates.d && mkdir dates.d && cd dates.d || exit 99
# The build's two steps: the changelog's date, then the man page's.
cat >page.cmake <<'SCRIPT'
include("${source}/release/changelog.cmake")
configure_file("${source}/doc/broj.1.in" broj.1 @ONLY)
SCRIPT

result=0
fail() {
    printf 'FAIL: %s\n' "$*"
    result=1
}
table >cases
n=0
while read -r day month year time zone why; do
    when="$day $month $year $time $zone"
    n=$((n + 1))
    mkdir $n
    # As date -R writes it: the weekday of the day in that zone.
    weekday=$(date -u -d "$day $month $year" +%a) || exit 99
    cat >$n/changelog <<CHANGELOG
broj (1.0.1-2) unstable; urgency=medium

  * A change.
    Its second line.

  * Another change.


  * One after two blank lines.

 -- The broj authors <broj@example.org>  $weekday, $when

broj (1.0.0-1) unstable; urgency=low

  * An older change.

 -- Somebody Else <else@example.org>  Sun, 20 Dec 2026 08:10:00 +0000
CHANGELOG
    expected="1.0.1 $(date -u -d "$when" +%s) 2"
    printed=$("$cmake" -DBROJ_CHANGELOG="$PWD/$n/changelog" -P "$source/release/changelog.cmake") || {
        fail "$when ($why): cmake failed"
        continue
    }
    [ "$printed" = "$expected" ] ||
        fail "$when ($why): printed '$printed', not '$expected'"
    printed=$("$cmake" -DBROJ_CHANGELOG="$PWD/$n/changelog" -DFIELD=all -P "$source/release/changelog.cmake")
    dpkg-parsechangelog -l $n/changelog >$n/fields || exit 99
    printf '%s\n' "$printed" | diff $n/fields - >$n/difference ||
        fail "$when ($why): its fields are not those that dpkg-parsechangelog reads: $(cat $n/difference)"
    (cd $n && "$cmake" -Dsource="$source" -DBROJ_CHANGELOG="$PWD/changelog" -P ../page.cmake) || {
        fail "$when ($why): the man page could not be configured"
        continue
    }
    expected=$(date -u -d "$when" +%F)
    dated=$(awk '$1 == ".TH" { print $4 }' $n/broj.1)
    [ "$dated" = "$expected" ] ||
        fail "$when ($why): the man page is dated '$dated', not '$expected'"
done <cases
exit $result
