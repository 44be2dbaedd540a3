#!/bin/sh
# usage: dates.sh CMAKE SOURCE
#
# Dates a changelog at each time of the table, has CMAKE read it with
# SOURCE's packaging/changelog.cmake and configure SOURCE's man page from
# it, as the build does, and compares the epoch that the script prints and
# the date on the man page with what date(1) makes of the same time.
# Exits 77 (skipped) without a date that takes -d, as GNU's does.

cmake=$1 source=$2
if ! date -u -d '1 Jan 1970 00:00:00' +%s >/dev/null 2>&1; then
    echo "SKIP: needs a date that takes -d"
    exit 77
fi
export LC_ALL=C

# Each row is a time as the changelog writes it, without its weekday, and
# the fault that it would show.
table() {
    cat <<'ROWS'
1 Jan 1970 00:00:00     the epoch itself
5 Dec 2026 08:10:00     a day of one digit
07 Dec 2026 08:10:00    a day of one digit, padded as date -R pads it
31 Dec 2026 23:59:59    the last second of a year
1 Jan 2027 00:00:00     January, counted with the year before
28 Feb 2027 12:00:00    February of a common year
1 Mar 2027 00:00:00     the day after it
30 Apr 2027 12:00:00    each other month's name and length
31 May 2027 12:00:00    each other month's name and length
30 Jun 2027 12:00:00    each other month's name and length
31 Jul 2027 12:00:00    each other month's name and length
31 Aug 2027 12:00:00    each other month's name and length
30 Sep 2027 12:00:00    each other month's name and length
31 Oct 2027 12:00:00    each other month's name and length
30 Nov 2027 12:00:00    each other month's name and length
29 Feb 2028 12:00:00    the leap day
1 Mar 2028 00:00:00     the day after it
29 Feb 2000 06:30:00    a leap day by the rule of 400 years
1 Mar 2000 00:00:00     the day after it
28 Feb 2100 23:59:59    no leap day, by the rule of 100 years
1 Mar 2100 00:00:00     the day after it
19 Jan 2038 03:14:08    past a signed 32-bit count of seconds
ROWS
}

rm -rf dates.d && mkdir dates.d && cd dates.d || exit 99
# The build's two steps: the changelog's date, then the man page's.
cat >page.cmake <<'SCRIPT'
include("${source}/packaging/changelog.cmake")
configure_file("${source}/doc/broj.1.in" broj.1 @ONLY)
SCRIPT

result=0
fail() {
    printf 'FAIL: %s\n' "$*"
    result=1
}
table >cases
n=0
while read -r day month year time why; do
    when="$day $month $year $time"
    n=$((n + 1))
    mkdir $n
    weekday=$(date -u -d "$when" +%a) || exit 99
    cat >$n/changelog <<CHANGELOG
broj (1.0.0-1) unstable; urgency=medium

  * A change.

 -- The broj authors <broj@example.org>  $weekday, $when +0000
CHANGELOG
    expected="1.0.0 $(date -u -d "$when" +%s) 1"
    printed=$(cd $n && "$cmake" -Dsource="$source" -DBROJ_CHANGELOG="$PWD/changelog" -P ../page.cmake) || {
        fail "$when ($why): cmake failed"
        continue
    }
    [ "$printed" = "$expected" ] ||
        fail "$when ($why): printed '$printed', not '$expected'"
    expected=$(date -u -d "$when" +%F)
    dated=$(awk '$1 == ".TH" { print $4 }' $n/broj.1)
    [ "$dated" = "$expected" ] ||
        fail "$when ($why): the man page is dated '$dated', not '$expected'"
done <cases
exit $result
