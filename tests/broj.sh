#!/bin/sh
# usage: broj.sh [--wine WINE] --list
#        broj.sh [--wine WINE] BROJ CASE
#
# Starts the program BROJ in the way that CASE names and compares its exact
# standard output, exit status and standard error with what that way must
# give.  Exits 0 when they match, 1 when they do not, and 77 (skipped) when
# this machine cannot set CASE up.  Its scratch files are kept in CASE.d in
# the current directory.
#
# With --wine, BROJ is a Windows program that WINE runs, and the cases and
# what they expect are Windows'.  --list prints the names of the cases.

platform=unix wine=
if [ "$1" = --wine ]; then
    platform=windows wine=$2
    shift 2
fi

# The cases.  A row holds the name, where the case applies (all, or unix
# only), the exit status, the files that standard output and standard error
# must match, and how broj is started.  All but the name are shell words,
# taken when the case runs.
table() {
    cat <<'EOF'
plain            all   0              line      empty    run >out 2>err
arguments        all   0              line      empty    run --help -h '/?' --version -- '' "$odd" - x >out 2>err
stdin-closed     all   0              line      empty    run <&- >out 2>err
stdin-fifo       all   0              line      empty    run <&4 3>&- 4>&- >out 2>err
env-empty        all   0              line      empty    run_bare >out 2>err
locale-plain     unix  0              line      empty    croatian "$broj" >out 2>err
locale-full      unix  1              empty     enospc   croatian "$broj" >/dev/full 2>err
full             all   1              empty     enospc   run >/dev/full 2>err
closed           all   1              empty     ebadf    run >&- 2>err
pipe-ignored     unix  1              empty     epipe    (trap '' PIPE; run >&4 2>err)
pipe-default     all   "$pipe_status" empty     "$pipe_err" run >&4 2>err
tty              unix  0              tty-line  empty    BROJ=$broj SHELL=/bin/sh script -qec 'exec "$BROJ"' /dev/null <&4 3>&- 4>&- >out 2>err
traced           unix  0              line      empty    traced >out 2>err
close-eio        unix  1              line      eio      traced close error=EIO >out 2>err
close-edquot     unix  1              line      edquot   traced close error=EDQUOT >out 2>err
close-enospc     unix  1              line      enospc   traced close error=ENOSPC >out 2>err
close-no-stderr  unix  1              line      empty    traced close error=EIO >out 2>/dev/full
write-eio        unix  1              empty     eio      traced write error=EIO >out 2>err
write-edquot     unix  1              empty     edquot   traced write error=EDQUOT >out 2>err
write-efbig      unix  1              empty     efbig    traced write error=EFBIG >out 2>err
write-eagain     unix  1              empty     eagain   traced write error=EAGAIN >out 2>err
write-eintr      unix  1              empty     eintr    traced write error=EINTR >out 2>err
write-short      unix  0              rest      empty    traced write retval=10 >out 2>err
EOF
}

if [ "$1" = --list ]; then
    table | awk -v platform=$platform '$2 == "all" || $2 == platform { print $1 }'
    exit
fi

case $1 in
/*) broj=$1 ;;
*) broj=$PWD/$1 ;;
esac
name=$2
row=$(table | awk -v name="$name" -v platform=$platform \
    '$1 == name && ($2 == "all" || $2 == platform)')
[ -n "$row" ] || {
    echo "unknown case: $name" >&2
    exit 99
}

skip() {
    echo "SKIP $name: $*"
    exit 77
}

rm -rf "$name.d" && mkdir "$name.d" && cd "$name.d" || exit 99

# shellcheck disable=SC2317 # run and run_bare are called from the table.
if [ $platform = windows ]; then
    if [ -z "$wine" ] || ! command -v "$wine" >/dev/null; then
        skip "no Wine to run $broj"
    fi
    run() { "$wine" "$broj" "$@"; }
    # Wine keeps the variables that it needs itself.
    run_bare() { env -i WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all "$wine" "$broj" "$@"; }
    eol='\r\n'
    # Windows has no SIGPIPE: a write to a pipe without a reader fails like
    # any other, and the C runtime calls it EINVAL.
    pipe_status=1 pipe_err=einval
else
    run() { "$broj" "$@"; }
    run_bare() { env -i "$broj" "$@"; }
    eol='\n'
    # shellcheck disable=SC2034 # an expectation in the table
    pipe_err=empty
fi

# LANG, LC_ALL and LANGUAGE all name Croatian, which is built for the case:
# a broj that followed them would say its diagnostic in Croatian.
# shellcheck disable=SC2317 # called from the table
croatian() {
    env LOCPATH="$PWD/locale" LANG=hr_HR.UTF-8 LC_ALL=hr_HR.UTF-8 LANGUAGE=hr "$@"
}

# traced [SYSCALL INJECTION]: runs broj under strace, with INJECTION (an
# error=ERRNO or retval=N of strace's) done to the first SYSCALL on standard
# output.  LeakSanitizer cannot run under ptrace, so the sanitizers' builds
# run here without it.
# shellcheck disable=SC2317 # called from the table
traced() {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    export ASAN_OPTIONS
    if [ $# -eq 0 ]; then
        strace -o /dev/null "$broj"
        return
    fi
    # The dynamic loader and the sanitizers make calls of their own, so which
    # call it is shows only in a run that traces them.
    strace -o calls -e trace="$1" "$broj" >probe 2>&1
    n=$(awk -v call="$1" '$0 ~ "^" call "[(]1[,)]" { print NR; exit }' calls)
    [ -n "$n" ] || {
        echo "no $1 of standard output among:" >&2
        cat calls >&2
        return 99
    }
    strace -o /dev/null -e trace="$1" -e inject="$1:$2:when=$n" "$broj"
}

printf 'U varijabli broj pohranjena je vrijednost: 52%b' "$eol" >line
printf 'U varijabli broj pohranjena je vrijednost: 52\r\n' >tty-line
tail -c +11 line >rest
: >empty
diagnostic() {
    printf 'broj: greška pri pisanju: %s%b' "$2" "$eol" >"$1"
}
diagnostic ebadf 'Bad file descriptor'
diagnostic eagain 'Resource temporarily unavailable'
diagnostic edquot 'Disk quota exceeded'
diagnostic efbig 'File too large'
diagnostic eintr 'Interrupted system call'
diagnostic einval 'Invalid argument'
diagnostic eio 'Input/output error'
diagnostic enospc 'No space left on device'
diagnostic epipe 'Broken pipe'
# shellcheck disable=SC2034 # an argument in the table
odd=$(printf '\377\376')

case $name in
stdin-fifo | tty)
    # broj gets a read end that stays open and is never written, so a broj
    # that read its input would wait until the case timed out.
    # shellcheck disable=SC2094 # the two ends of a FIFO, not a file
    mkfifo fifo && exec 3<>fifo 4<fifo || exit 99
    ;;
pipe-*)
    # The write end of a pipe whose reader has gone: opened while the
    # read-write end stands in for a reader, which is then closed.
    # shellcheck disable=SC2094 # the two ends of a FIFO, not a file
    mkfifo fifo && exec 3<>fifo 4>fifo 3<&- || exit 99
    ;;
esac
case $name in
*full | close-no-stderr)
    [ -c /dev/full ] || skip "no /dev/full"
    ;;
esac
case $name in
locale-*)
    command -v localedef >/dev/null || skip "no localedef"
    mkdir locale || exit 99
    localedef -i hr_HR -f UTF-8 locale/hr_HR.UTF-8 >localedef.log 2>&1 ||
        skip "no Croatian locale source (Debian's locales package)"
    ;;
pipe-default)
    if [ $platform = unix ]; then
        # The status this shell gives a child that SIGPIPE ended, or 0 where
        # SIGPIPE came in ignored and cannot be restored.
        sh -c 'kill -s PIPE $$'
        pipe_status=$?
        [ "$pipe_status" -ne 0 ] || skip "SIGPIPE is ignored and cannot be restored"
    fi
    ;;
tty)
    script -qec true /dev/null </dev/null >/dev/null 2>&1 ||
        skip "no util-linux script(1) to give broj a terminal"
    ;;
traced | close-* | write-*)
    strace -o /dev/null true >/dev/null 2>&1 ||
        skip "no strace, or ptrace is not allowed"
    ;;
esac

: >out
: >err
read -r _ _ want_status want_out want_err how <<EOF
$row
EOF
eval "want_status=$want_status want_out=$want_out want_err=$want_err"
eval "$how"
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
