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
# Wine 9 and later look for a Wayland display, and say so when there is
# none; broj needs no display, and the cases that empty the environment
# take the prefix's settings only.
"$1" wineboot --init &&
    "$1" reg add 'HKCU\Software\Wine\DllOverrides' /v winewayland.drv /d '' /f >/dev/null
