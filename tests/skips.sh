#!/bin/sh
# usage: skips.sh DIR NAME COMMAND...
#        skips.sh --report DIR
#        skips.sh --none DIR
#
# ctest shows what a skipped test said only with -V.  The first form runs
# COMMAND, the test NAME, passes on what it prints and its status, and when
# it skips (exits 77) keeps its SKIP lines in DIR.  The second, which ctest
# runs once the tests are done, reads them and prints how many tests were
# skipped and, for each reason, how many it skipped.  It prints nothing
# when none was, and exits 0 all the same, since a skip fails nothing.
# The third prints the same and fails when a test was skipped: a
# package's build, whose build dependencies have every tool, runs it
# after ctest, so that a missing tool fails the build and is named.

if [ "$1" = --report ] || [ "$1" = --none ]; then
    mode=$1
    set -- "$2"/*.skip
    [ -f "$1" ] || exit 0
    printf '\n%s tests were skipped:\n' $#
    # The reasons, without the SKIP and the case's name before them.
    sed -n 's/^SKIP[^:]*: //p' "$@" | sort | uniq -c | sort -rn
    if [ "$mode" = --none ]; then
        echo "skips.sh: a build with its checks on must run every case; install what the skips name"
        exit 1
    fi
    echo "The README's Prerequisites name the packages of the tools that the tests use."
    exit 0
fi

dir=$1 name=$2
shift 2
mkdir -p "$dir" || exit 99
rm -f "$dir/$name.skip"
"$@" >"$dir/$name.out" 2>&1
status=$?
cat "$dir/$name.out"
if [ $status -eq 77 ]; then
    grep '^SKIP' "$dir/$name.out" >"$dir/$name.skip" ||
        echo "SKIP: $name said nothing" >"$dir/$name.skip"
fi
rm -f "$dir/$name.out"
exit $status
