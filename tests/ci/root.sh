#!/usr/bin/env bash
# usage: tests/ci/root.sh make RELEASE ROOT
#        tests/ci/root.sh run ROOT COMMAND...
#
# make: makes in ROOT a Debian RELEASE (trixie, say) of apt and what it
# needs, from the archive that this machine's apt already uses, with
# mmdebstrap, and fails unless the root's apt has the indexes of RELEASE
# and of its security and updates suites.  run: runs COMMAND in ROOT as
# root, with a /dev of its own that holds the machine's harmless devices,
# in a mount namespace of its own that takes its mounts away with it, and
# in an environment of its own.  Both need root.
set -euo pipefail

case ${1:-} in
make)
    wanted=$2 root=$3
    # The machine's own release, and the lines of its archive for it.
    # shellcheck source=/dev/null # the machine's
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    sources=$(apt-cache policy | awk -v release="$release" -v wanted="$wanted" \
        -v architecture="$(dpkg --print-architecture)" '
        $3 ~ "^" release "(-[a-z]+)?/main$" && $4 == architecture {
            sub("^" release, wanted, $3)
            sub("/main$", "", $3)
            print "deb", $2, $3, "main"
        }')
    grep -q " $wanted main$" <<<"$sources" || {
        echo "tests/ci/root.sh: this machine's apt names no Debian archive to make $wanted from" >&2
        exit 1
    }
    # mmdebstrap takes a file by its name, and a .list for one-line entries.
    list=$(mktemp --suffix=.list)
    trap 'rm -f "$list"' EXIT
    printf '%s\n' "$sources" >"$list"
    # It keeps the indexes, for the root's apt to say which suites it has.
    # mount, which every Debian system has, takes the machine away again
    # once the root is entered.
    mmdebstrap --quiet --variant=apt --include=mount --skip=cleanup/apt/lists "$wanted" "$root" "$list"
    # Without its security and updates suites a root has only what the
    # release first came with; the root's own apt names the suites whose
    # signed Release it has.
    # shellcheck disable=SC2016 # apt's field
    have=$("$0" run "$root" apt-get indextargets --format '$(CODENAME)')
    missing=()
    for suite in "$wanted" "$wanted-security" "$wanted-updates"; do
        grep -qxF "$suite" <<<"$have" || missing+=("$suite")
    done
    ((${#missing[@]} == 0)) || {
        echo "tests/ci/root.sh: the root in $root has no index of ${missing[*]}" >&2
        exit 1
    }
    ;;
run)
    # The root gets a /dev of its own: with the machine's bound in, a
    # root's `rm /dev/null` would take the machine's.  pivot_root, where
    # chroot would refuse the user namespaces that the tools in the root
    # may make.
    # shellcheck disable=SC2016 # the words of the script, for its shell
    exec unshare --mount --fork -- bash -c '
        set -e
        root=$1
        shift
        mount --bind "$root" "$root"
        cd "$root"
        mount -t tmpfs -o mode=755,nosuid tmpfs dev
        for device in null zero full random urandom tty fuse; do
            if [[ -e /dev/$device ]]; then
                touch "dev/$device"
                mount --bind "/dev/$device" "dev/$device"
            fi
        done
        mkdir dev/pts dev/shm
        mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts dev/pts
        ln -s pts/ptmx dev/ptmx
        mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs dev/shm
        ln -s /proc/self/fd dev/fd
        ln -s /proc/self/fd/0 dev/stdin
        ln -s /proc/self/fd/1 dev/stdout
        ln -s /proc/self/fd/2 dev/stderr
        mount --rbind /sys sys
        mount -t proc proc proc
        mount -t tmpfs tmpfs tmp
        cp /etc/resolv.conf etc/
        mkdir tmp/.machine
        pivot_root . tmp/.machine
        umount -l /tmp/.machine
        rmdir /tmp/.machine
        cd /
        exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
    ' _ "${@:2}"
    ;;
*)
    echo "usage: tests/ci/root.sh make RELEASE ROOT | run ROOT COMMAND..." >&2
    exit 99
    ;;
esac
