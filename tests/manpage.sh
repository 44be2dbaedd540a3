#!/bin/sh
# usage: manpage.sh PAGE
#
# Renders PAGE as man(1) shows it on a UTF-8 and on an ASCII terminal, and
# fails on any warning, which man prints but does not reflect in its exit
# status, and on a diagnostic that the ASCII terminal cannot spell.  Exits
# 77 (skipped) where groff or a man that takes --warnings (man-db's) is
# missing.

if ! command -v groff >/dev/null || ! man --help 2>&1 | grep -q -- --warnings; then
    echo "SKIP: needs groff and man-db's man"
    exit 77
fi
result=0
for encoding in UTF-8 ascii; do
    warnings=$(man --warnings=all -E $encoding -l "$1" 2>&1 >/dev/null) || exit 1
    [ -z "$warnings" ] || {
        echo "FAIL: man -E $encoding warns:"
        printf '%s\n' "$warnings"
        result=1
    }
done
page=$(man -E ascii -l "$1") || exit 1
case $page in
*'broj: greska pri pisanju: '*) ;;
*)
    echo "FAIL: on an ASCII terminal the diagnostic is not spelled 'greska':"
    printf '%s\n' "$page"
    result=1
    ;;
esac
exit $result
