#!/bin/sh
# usage: pe.sh OBJDUMP EXE
#
# Checks, with MinGW-w64's objdump, that EXE is a PE32+ console program for
# x86-64 that imports only DLLs which come with Windows, so that it runs on
# a machine without MinGW's runtime DLLs.

headers=$("$1" -p "$2") || exit 1
result=0
fail() {
    echo "FAIL: $*"
    result=1
}
case $headers in
*'file format pei-x86-64'*'(PE32+)'*) ;;
*) fail "$2 is not a PE32+ x86-64 executable" ;;
esac
case $headers in
*'Subsystem'*'(Windows CUI)'*) ;;
*) fail "$2 is not a console program" ;;
esac
dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || fail "$2 imports no DLL, so its imports were not read"
for dll in $dlls; do
    case $dll in
    KERNEL32.dll | msvcrt.dll) ;;
    *) fail "$2 needs $dll, which Windows does not ship" ;;
    esac
done
exit $result
