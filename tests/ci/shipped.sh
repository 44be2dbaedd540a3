#!/usr/bin/env bash
# usage: tests/ci/shipped.sh DIST
#
# Runs the driver's plain case on every binary that the release in DIST
# ships: bin/broj of each architecture's .deb, .rpm and .tar.gz, under
# qemu-user where it is for another processor, and broj.exe of the zip
# under Wine.  release/make --check runs nothing of a release, since
# a user checks a download before running it; this runs it, once the
# check has passed.  Needs qemu-user, Wine, rpm2cpio and cpio.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath -- "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# plain LABEL BROJ [DRIVER-OPTION...]: the plain case on BROJ.
plain() {
    local label=$1 broj=$2
    shift 2
    if (cd "$tmp" && sh "$source/tests/broj.sh" "$@" "$broj" plain >"$tmp/case.log" 2>&1); then
        echo "PASS $label"
    else
        echo "FAIL $label:"
        cat "$tmp/case.log"
        failed=$((failed + 1))
    fi
}
# emulator ARCH: the command that runs a Linux program for ARCH, Debian's
# or RPM's name for it, as the architectures' table gives it: none for
# the machine's own.
declare -A qemu
while read -r preset _ rpm emulator _; do
    qemu[$preset]=qemu-$emulator qemu[$rpm]=qemu-$emulator
done < <(cmake -P "$source/release/architectures.cmake")
emulator() {
    case $1 in
    "$(dpkg --print-architecture)" | "$(uname -m)") ;;
    *) echo "${qemu[$1]:?no architecture $1 in the table}" ;;
    esac
}

n=0
for package in "$dist"/*.deb "$dist"/broj-*.rpm "$dist"/broj-*-linux-*.tar.gz; do
    [[ -f $package && $package != *.src.rpm ]] || continue
    name=${package##*/} root=$tmp/${package##*/}
    mkdir "$root"
    case $name in
    *.deb)
        arch=$(dpkg-deb --field "$package" Architecture)
        dpkg-deb --extract "$package" "$root"
        broj=$root/usr/bin/broj
        ;;
    *.rpm)
        arch=$(rpm -qp --nosignature --qf '%{ARCH}' "$package")
        # The payload whole: cpio stops at its trailer, where rpm2cpio may not.
        rpm2cpio "$package" >"$tmp/payload.cpio"
        (cd "$root" && cpio --quiet -id <"$tmp/payload.cpio")
        broj=$root/usr/bin/broj
        ;;
    *)
        arch=${name##*-linux-} arch=${arch%.tar.gz}
        tar -xzf "$package" -C "$root"
        broj=$(echo "$root"/*/bin/broj)
        ;;
    esac
    run=$(emulator "$arch")
    plain "$name" "$broj" ${run:+--emulator "$run"}
    n=$((n + 1))
done
for zip in "$dist"/broj-*-win64.zip; do
    [[ -f $zip ]] || continue
    wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine || echo wine)
    export WINEPREFIX=$tmp/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    sh "$source/tests/wineprefix.sh" "$wine" >/dev/null 2>&1 || { echo "FAIL: no Wine prefix with $wine"; exit 1; }
    unzip -q "$zip" -d "$tmp/zip"
    plain "${zip##*/}" "$tmp"/zip/*/broj.exe --wine "$wine"
    n=$((n + 1))
done
echo "shipped binaries: $((n - failed)) passed, $failed failed"
((n > 0 && failed == 0))
