#!/bin/sh
# usage: broj.sh [--wine WINE [--console CONSOLE] | --emulator EMULATOR] --list
#        broj.sh [--wine WINE [--console CONSOLE] | --emulator EMULATOR] BROJ CASE
#
# Starts the program BROJ in the way that CASE names and compares its exact
# standard output, exit status and standard error with what that way must
# give.  Exits 0 when they match, 1 when they do not, and 77 (skipped) when
# this machine cannot set CASE up.  Its scratch files are kept in CASE.d in
# the current directory.
#
# With --wine, BROJ is a Windows program that WINE runs, and the cases and
# what they expect are Windows'; CONSOLE is the test build's console.exe,
# which starts BROJ in a Windows console and reads the screen back.  With
# --emulator, BROJ is a Linux program for another processor, and EMULATOR
# (a command and its options, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu")
# runs it.  --list prints the names of the cases.

platform=unix emulator='' console=''
while :; do
    case $1 in
    --wine) platform=windows emulator=$2 ;;
    --console) console=$2 ;;
    --emulator) emulator=$2 ;;
    *) break ;;
    esac
    shift 2
done

# The cases.  A row holds the name, where the case applies (all, or unix
# or windows only), the exit status, the files that standard output and
# standard error must match, and how broj is started.  All but the name are
# shell words, taken when the case runs.
table() {
    cat <<'EOF'
plain            all     0              line         empty    run >out 2>err
arguments        all     0              line         empty    run --help -h '/?' --version -- '' "$odd" - x >out 2>err
stdin-closed     all     0              line         empty    run <&- >out 2>err
stdin-fifo       all     0              line         empty    run <&4 3>&- 4>&- >out 2>err
env-empty        all     0              line         empty    run_bare >out 2>err
locale-plain     unix    0              line         empty    croatian >out 2>err
locale-full      unix    1              empty        enospc   croatian >/dev/full 2>err
full             all     1              empty        enospc   run >/dev/full 2>err
closed           unix    1              empty        ebadf    run >&- 2>err
pipe-ignored     unix    1              empty        epipe    (trap '' PIPE; run >&4 2>err)
pipe-default     all     "$pipe_status" empty        "$pipe_err" run >&4 2>err
tty              unix    0              tty-line     empty    at_terminal <&4 3>&- 4>&- >out 2>err
console-65001    windows 1              screen-ebadf empty    console 65001 read-only >out 2>err
console-852      windows 1              screen-ebadf empty    console 852 read-only >out 2>err
console-437      windows 1              screen-ebadf empty    console 437 read-only >out 2>err
console-line     windows 0              screen-line  empty    console 65001 console >out 2>err
console-none     windows 1              screen-ebadf empty    console 65001 none >out 2>err
one-write        unix    0              line         empty    writes 1 >out 2>err
one-write-error  unix    1              empty        enospc   writes 2 >/dev/full 2>err
traced           unix    0              line         empty    traced >out 2>err
close-eio        unix    1              line         eio      traced close error=EIO >out 2>err
close-edquot     unix    1              line         edquot   traced close error=EDQUOT >out 2>err
close-enospc     unix    1              line         enospc   traced close error=ENOSPC >out 2>err
close-no-stderr  unix    1              line         empty    traced close error=EIO >out 2>/dev/full
write-eio        unix    1              empty        eio      traced write error=EIO >out 2>err
write-edquot     unix    1              empty        edquot   traced write error=EDQUOT >out 2>err
write-efbig      unix    1              empty        efbig    traced write error=EFBIG >out 2>err
write-eagain     unix    1              empty        eagain   traced write error=EAGAIN >out 2>err
write-eintr      unix    1              empty        eintr    traced write error=EINTR >out 2>err
write-short      unix    0              rest         empty    traced write retval=10 >out 2>err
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

# The emulator's words, split once; broj's own path stays one word.
# shellcheck disable=SC2086
set -- $emulator
if [ $# -gt 0 ] && ! command -v "$1" >/dev/null; then
    skip "no $1 to run $broj"
fi

# The functions are called from the table, which passes run its arguments.
# shellcheck disable=SC2317,SC2120,SC2119,SC2016,SC2086
{
    run() { $emulator "$broj" "$@"; }
    at_terminal() {
        BROJ=$broj EMULATOR=$emulator SHELL=/bin/sh script -qec 'exec $EMULATOR "$BROJ"' /dev/null
    }
    # LANG, LC_ALL and LANGUAGE all name Croatian, which is built for the
    # case: a broj that followed them would say its diagnostic in Croatian.
    croatian() {
        (export LOCPATH="$PWD/locale" LANG=hr_HR.UTF-8 LC_ALL=hr_HR.UTF-8 LANGUAGE=hr && run)
    }
}

if [ $platform = windows ]; then
    # shellcheck disable=SC2317,SC2016 # called from the table
    {
        # Wine keeps the variables that it needs itself.
        run_bare() { env -i WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all "$emulator" "$broj" "$@"; }

        # console CODEPAGE STDOUT: broj in a Windows console at CODEPAGE,
        # with standard output STDOUT (read-only, console or none) and
        # standard error the console; prints the screen as console.exe
        # reads it back, and returns broj's status.  Wine gives a program a
        # console when it runs in a terminal.
        console() {
            : >read-only
            CODEPAGE=$1 STDOUT=$2 EMULATOR=$emulator CONSOLE=$console BROJ=$broj \
                SHELL=/bin/sh script -qec \
                'exec "$EMULATOR" "$CONSOLE" "$CODEPAGE" "$STDOUT" "$BROJ" screen' \
                /dev/null <&4 3>&- 4>&- >transcript 2>&1
            status=$?
            cat screen 2>/dev/null
            return "$status"
        }
    }
    eol='\r\n'
    # Windows has no SIGPIPE: a write to a pipe without a reader fails like
    # any other, and the C runtime calls it EINVAL.
    pipe_status=1 pipe_err=einval
else
    # shellcheck disable=SC2086,SC2317 # called from the table
    run_bare() { env -i $emulator "$broj" "$@"; }
    eol='\n'
    # shellcheck disable=SC2034 # an expectation in the table
    pipe_err=empty
fi

# under_strace OPTION...: broj under strace with OPTIONs.  LeakSanitizer
# cannot run under ptrace, so the sanitizers' builds run here without it.
# shellcheck disable=SC2317,SC2086 # called from the table
under_strace() {
    (export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 &&
        strace "$@" $emulator "$broj")
}

# traced [SYSCALL INJECTION]: runs broj under strace, with INJECTION (an
# error=ERRNO or retval=N of strace's) done to the first SYSCALL on standard
# output.
# shellcheck disable=SC2317 # called from the table
traced() {
    if [ $# -eq 0 ]; then
        under_strace -o /dev/null
        return
    fi
    # The dynamic loader, the sanitizers and an emulator make calls of their
    # own, so which call it is shows only in a run that traces them.
    under_strace -o calls -e trace="$1" >probe 2>&1
    n=$(awk -v call="$1" '$0 ~ "^" call "[(]1[,)]" { print NR; exit }' calls)
    [ -n "$n" ] || {
        echo "no $1 of standard output among:" >&2
        cat calls >&2
        return 99
    }
    under_strace -o /dev/null -e trace="$1" -e inject="$1:$2:when=$n"
}

# writes FD: runs broj under strace and finds a problem unless it wrote to
# FD in exactly one call.  A line written in pieces can be torn apart by
# another writer of the same pipe or log; one write of it cannot.
# shellcheck disable=SC2317 # called from the table
writes() {
    under_strace -o calls -e trace=write,writev
    status=$?
    grep "^writev\{0,1\}($1," calls >to-fd
    [ "$(wc -l <to-fd)" -eq 1 ] || {
        echo "broj wrote to fd $1 in $(wc -l <to-fd) calls, not one:"
        cat to-fd
    } >>problems
    return "$status"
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
# What console.exe reads off the screen: the rows above the cursor, and
# where the cursor is.
screen() {
    printf '%s\ncursor 0,1\n' "$2" >"$1"
}
screen screen-line 'U varijabli broj pohranjena je vrijednost: 52'
screen screen-ebadf 'broj: greška pri pisanju: Bad file descriptor'
# shellcheck disable=SC2034 # an argument in the table
odd=$(printf '\377\376')

case $name in
stdin-fifo | tty | console-*)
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
    # Without them, a broj that followed the locale would still speak English.
    [ -f /usr/share/locale/hr/LC_MESSAGES/libc.mo ] ||
        skip "no Croatian messages of the C library (Debian's libc-l10n)"
    mkdir locale || exit 99
    # Debian's locales-all has it built already, which takes localedef a
    # second for each case.
    if [ -f /usr/lib/locale/hr_HR.utf8/LC_CTYPE ]; then
        ln -s /usr/lib/locale/hr_HR.utf8 locale/hr_HR.UTF-8 || exit 99
    else
        command -v localedef >/dev/null || skip "no localedef"
        localedef -i hr_HR -f UTF-8 locale/hr_HR.UTF-8 >localedef.log 2>&1 ||
            skip "no Croatian locale source (Debian's locales package)"
    fi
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
tty | console-*)
    script -qec true /dev/null </dev/null >/dev/null 2>&1 ||
        skip "no util-linux script(1) to give broj a terminal (Debian's bsdutils)"
    ;;
esac
case $name in
console-*)
    [ -n "$console" ] || skip "no console.exe to start broj in a console"
    ;;
traced | close-* | write-* | one-write*)
    strace -o /dev/null true >/dev/null 2>&1 ||
        skip "no strace (Debian's strace), or ptrace is not allowed"
    ;;
esac

: >out
: >err
: >problems
read -r _ _ want_status want_out want_err how <<EOF
$row
EOF
eval "want_status=$want_status want_out=$want_out want_err=$want_err"
eval "$how"
status=$?

result=0
fail() {
    printf "FAIL %s: %s\n" "$name" "$*"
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
[ ! -s problems ] || {
    fail "$(cat problems)"
}
exit $result
