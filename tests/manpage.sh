#!/bin/sh
# usage: manpage.sh PAGE VERSION EMULATOR BROJ
#
# Renders PAGE as man(1) shows it on a UTF-8 and on an ASCII terminal, and
# fails on any warning, which man prints but does not reflect in its exit
# status, and on a diagnostic that the ASCII terminal cannot spell.  Checks
# that the page has the sections a reader looks for, that its footer names
# VERSION, and that its examples are what BROJ, run by EMULATOR (empty for
# none), prints.  Exits 77 (skipped) where groff, a man that takes
# --warnings (man-db's), the emulator or /dev/full is missing.

page=$1 version=$2 emulator=$3 broj=$4
if ! command -v groff >/dev/null || ! man --help 2>&1 | grep -q -- --warnings; then
    echo "SKIP: needs groff and man-db's man (Debian's groff-base and man-db)"
    exit 77
fi
# shellcheck disable=SC2086 # the emulator's words
set -- $emulator
if [ $# -gt 0 ] && ! command -v "$1" >/dev/null; then
    echo "SKIP: no $1 to run $broj"
    exit 77
fi
[ -c /dev/full ] || {
    echo "SKIP: no /dev/full to show the diagnostic with"
    exit 77
}
result=0
fail() {
    printf 'FAIL: %s\n' "$*"
    result=1
}
# troff dates its output by SOURCE_DATE_EPOCH, and fails on an empty one,
# which a build means as not set.
[ -n "${SOURCE_DATE_EPOCH-}" ] || unset SOURCE_DATE_EPOCH
for encoding in UTF-8 ascii; do
    warnings=$(man --warnings=all -E $encoding -l "$page" 2>&1 >/dev/null) || {
        printf 'FAIL: man -E %s -l %s fails:\n%s\n' $encoding "$page" "$warnings"
        exit 1
    }
    [ -z "$warnings" ] || fail "man -E $encoding warns: $warnings"
done
# What man says on standard error goes to the test's output.
ascii=$(man -E ascii -l "$page") || exit 1
utf8=$(man -E UTF-8 -l "$page") || exit 1

contains() {
    case $1 in
    *"$2"*) return 0 ;;
    esac
    return 1
}
contains "$ascii" 'broj: greska pri pisanju: ' ||
    fail "on an ASCII terminal the diagnostic is not spelled 'greska'"
for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
    printf '%s\n' "$utf8" | grep -qx "$section" || fail "no section $section"
done
footer=$(printf '%s\n' "$utf8" | sed '/^$/d' | tail -n 1)
contains "$footer" "broj $version " || fail "the footer is not for broj $version: $footer"

# shellcheck disable=SC2086 # the emulator's words
line=$($emulator "$broj")
# shellcheck disable=SC2086
diagnostic=$($emulator "$broj" 2>&1 >/dev/full)
for example in "$line" "$diagnostic"; do
    printf '%s\n' "$utf8" | sed 's/^ *//' | grep -qxF "$example" ||
        fail "the page does not show what broj prints: $example"
done
[ $result -eq 0 ] || printf '%s\n' "$utf8"
exit $result
