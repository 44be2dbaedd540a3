#!/bin/sh
# usage: manpage.sh PAGE
#
# Renders PAGE as man(1) shows it and fails on any warning, which man
# prints but does not reflect in its exit status.  Exits 77 (skipped) where
# groff or a man that takes --warnings (man-db's) is missing.

command -v groff >/dev/null && man --help 2>&1 | grep -q -- --warnings || {
    echo "SKIP: needs groff and man-db's man"
    exit 77
}
warnings=$(man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || exit 1
[ -z "$warnings" ] || {
    printf '%s\n' "$warnings"
    exit 1
}
