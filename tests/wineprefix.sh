#!/bin/sh
# usage: wineprefix.sh WINE
#
# Makes the Wine prefix that WINEPREFIX names, so that no case meets Wine's
# first start and what it prints.  Exits 77 (skipped) where there is no Wine.

if [ -z "$1" ] || ! command -v "$1" >/dev/null; then
    echo "SKIP: no Wine"
    exit 77
fi
rm -rf "$WINEPREFIX"
"$1" wineboot --init
