#!/bin/sh
# usage: broj.sh BROJ CASE
#
# Starts the program BROJ in the way that CASE names and compares its exact
# standard output, exit status and standard error with what that way must
# give.  Exits 0 when they match, 1 when they do not, and 77 (skipped) when
# this machine cannot set CASE up.

case $1 in
/*) broj=$1 ;;
*) broj=$PWD/$1 ;;
esac
name=$2

tmp=$(mktemp -d) || exit 99
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 99

skip() {
    echo "SKIP $name: $*"
    exit 77
}

printf 'U varijabli broj pohranjena je vrijednost: 52\n' >line
printf 'U varijabli broj pohranjena je vrijednost: 52\r\n' >tty-line
: >empty
printf 'broj: greška pri pisanju: No space left on device\n' >enospc
printf 'broj: greška pri pisanju: Bad file descriptor\n' >ebadf
printf 'broj: greška pri pisanju: Broken pipe\n' >epipe
odd=$(printf '\377\376')

case $name in
stdin-fifo)
    # broj gets only the read end; this shell keeps a write end open and
    # never writes, so a read would wait.  Should broj hang, the end of this
    # shell closes the write end and lets it go.
    mkfifo fifo && exec 3<>fifo 4<fifo || exit 99
    ;;
pipe-*)
    # The write end of a pipe whose reader has gone: opened while the
    # read-write end stands in for a reader, which is then closed.
    mkfifo fifo && exec 3<>fifo 4>fifo 3<&- || exit 99
    ;;
esac
case $name in
full)
    [ -c /dev/full ] || skip "no /dev/full"
    ;;
pipe-default)
    # The status this shell gives a child that SIGPIPE ended, or 0 where
    # SIGPIPE came in ignored and cannot be restored.
    sh -c 'kill -s PIPE $$'
    killed=$?
    [ "$killed" -ne 0 ] || skip "SIGPIPE is ignored and cannot be restored"
    ;;
tty)
    script -qec true /dev/null </dev/null >/dev/null 2>&1 ||
        skip "no util-linux script(1) to give broj a terminal"
    ;;
esac

expect() {
    want_status=$1 want_out=$2 want_err=$3
}

: >out
case $name in
# case         status     stdout   stderr  how broj is started
plain)        expect 0    line     empty;  "$broj" >out 2>err ;;
arguments)    expect 0    line     empty;  "$broj" --help -h --version -- '' "$odd" - x >out 2>err ;;
stdin-closed) expect 0    line     empty;  "$broj" <&- >out 2>err ;;
stdin-fifo)   expect 0    line     empty;  "$broj" <&4 3>&- 4>&- >out 2>err ;;
env-empty)    expect 0    line     empty;  env -i "$broj" >out 2>err ;;
env-locale)   expect 0    line     empty;  env LANG=hr_HR.UTF-8 LC_ALL=hr_HR.UTF-8 LANGUAGE=hr "$broj" >out 2>err ;;
full)         expect 1    empty    enospc; "$broj" >/dev/full 2>err ;;
closed)       expect 1    empty    ebadf;  "$broj" >&- 2>err ;;
pipe-ignored) expect 1    empty    epipe;  (trap '' PIPE; exec "$broj" >&4 2>err) ;;
pipe-default) expect "$killed" empty empty; "$broj" >&4 2>err ;;
tty)          expect 0    tty-line empty;  BROJ=$broj SHELL=/bin/sh script -qec 'exec "$BROJ"' /dev/null </dev/null >out 2>err ;;
*)            echo "unknown case: $name" >&2; exit 99 ;;
esac
status=$?

result=0
fail() {
    echo "FAIL $name: $*"
    result=1
}
[ "$status" -eq "$want_status" ] ||
    fail "exit status $status, expected $want_status"
cmp -s out "$want_out" || {
    fail "standard output is not as expected; it holds:"
    od -c out
}
cmp -s err "$want_err" || {
    fail "standard error is not as expected; it holds:"
    cat err
}
exit $result
