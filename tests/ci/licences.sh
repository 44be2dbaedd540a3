#!/usr/bin/env bash
# usage: tests/ci/licences.sh
#
# A binary's licence is read from its own link map: broj.exe built again
# with one more member of MinGW-w64's runtime, getopt.o, which its
# copyright puts under NetBSD's BSD licence and the ISC licence, must name
# those licences where broj.exe as it is does not; and no member of the
# two may be tied to BSD-3-Clause, which nothing that broj.exe holds is
# under.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "tests/ci/licences.sh: $*" >&2
    exit 1
}
cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++) || {
    echo "tests/ci/licences.sh: skipped: no MinGW-w64 compiler" >&2
    exit 77
}

# licence NAME [FLAGS]: the licence that release/static-parts reads for
# MinGW-w64's runtime from broj.exe built in $tmp/NAME with the linker's
# FLAGS.
licence() {
    (cd "$source" && cmake --preset windows -B "$tmp/$1" -DBUILD_TESTING=OFF ${2:+"-DCMAKE_EXE_LINKER_FLAGS=$2"} >/dev/null &&
        cmake --build "$tmp/$1" >/dev/null) || fail "building broj.exe ($1) failed"
    "$source/release/static-parts" "$cxx" "$tmp/$1/broj.map" | awk '$5 == "mingw-w64" { for (i = 7; i <= NF; i++) printf "%s%s", $i, (i < NF ? " " : "\n") }'
}
plain=$(licence plain)
planted=$(licence planted -Wl,--undefined=getopt)
grep -q 'getopt\.o' "$tmp/planted/broj.map" || fail "the plant did not link getopt.o"
[[ -n $plain ]] || fail "no licence of MinGW-w64's runtime is read from broj.exe's map"
for licence in ISC LicenseRef-BSD-2-clause-NetBSD; do
    [[ " $planted " == *" $licence "* ]] || fail "with getopt.o linked, the licence is $planted, without $licence"
    [[ " $plain " != *" $licence "* ]] || fail "without getopt.o, the licence is $plain, with $licence"
done
[[ " $plain $planted " != *" BSD-3-Clause "* ]] || fail "a licence names BSD-3-Clause: $plain; $planted"
echo "tests/ci/licences.sh: broj.exe's licence is read from its link map: $plain"
