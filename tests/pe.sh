#!/bin/sh
# usage: pe.sh OBJDUMP EXE VERSION WINE CONSOLE
#
# Checks, with MinGW-w64's objdump, that EXE is a PE32+ console program for
# x86-64 that imports only DLLs which come with Windows, so that it runs on
# a machine without MinGW's runtime DLLs, and that it carries a manifest and
# version information.  Then checks, with the test build's CONSOLE under
# WINE, that Windows reads VERSION and broj's names from it.  Exits 77
# (skipped) where there is no Wine.

objdump=$1 exe=$2 version=$3 wine=$4 console=$5
headers=$("$objdump" -p "$exe") || exit 1
result=0
fail() {
    echo "FAIL: $*"
    result=1
}
case $headers in
*'file format pei-x86-64'*'(PE32+)'*) ;;
*) fail "$exe is not a PE32+ x86-64 executable" ;;
esac
case $headers in
*'Subsystem'*'(Windows CUI)'*) ;;
*) fail "$exe is not a console program" ;;
esac
dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "$exe imports no DLL, so its imports were not read"
for dll in $dlls; do
    case $dll in
    KERNEL32.dll | msvcrt.dll) ;;
    *) fail "$exe needs $dll, which Windows does not ship" ;;
    esac
done

# The resource types, the entries of the resource directory's top table,
# which objdump indents by three: 0x10 is version information, 0x18 a
# manifest.
types=$(printf '%s\n' "$headers" | sed -n '/Resource Directory section/,$p' |
    sed -n 's/^[0-9a-f]*   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p')
for type in 0x000010:version 0x000018:manifest; do
    printf '%s\n' "$types" | grep -qx "${type%:*}" ||
        fail "$exe has no ${type#*:} resource; its resource types: $types"
done

if ! command -v "$wine" >/dev/null; then
    echo "SKIP: no $wine to read the version information with"
    exit 77
fi
expected="CompanyName=The broj authors
FileDescription=Prints the value stored in the variable broj
FileVersion=$version
InternalName=broj
LegalCopyright=Copyright (c) 2026 The broj authors
OriginalFilename=broj.exe
ProductName=broj
ProductVersion=$version"
strings=$("$wine" "$console" --version "$exe") || fail "GetFileVersionInfoW fails on $exe"
[ "$strings" = "$expected" ] || {
    fail "Windows reads other version strings from $exe:"
    printf '%s\n' "$strings"
}
exit $result
