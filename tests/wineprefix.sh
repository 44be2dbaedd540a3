#!/bin/sh
# usage: wineprefix.sh WINE
#
# Makes the Wine prefix that WINEPREFIX names, so that no case meets Wine's
# first start and what it prints, which is shown here only if it fails.
# Exits 77 (skipped) where there is no Wine.

if [ -z "$1" ] || ! command -v "$1" >/dev/null; then
    echo "SKIP: no Wine"
    exit 77
fi
rm -rf "$WINEPREFIX"
# Wine 9 and later look for a Wayland display, and say that
# XDG_RUNTIME_DIR is not set when there is none; broj needs no display.
# The prefix keeps the override for the cases that empty the environment.
WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winewayland.drv="
export WINEDLLOVERRIDES
log=$("$1" wineboot --init 2>&1 &&
    "$1" reg add 'HKCU\Software\Wine\DllOverrides' /v winewayland.drv /d '' /f 2>&1) || {
    printf '%s\n' "$log"
    exit 1
}
