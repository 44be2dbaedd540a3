#!/usr/bin/env bash
# usage: tests/ci/packages.sh DIST
#
# Installs the packages of the release in DIST as their users would, runs
# broj, and removes them without a trace: the machine's own .deb with
# apt-get on this machine, which must not have broj already; the arm64
# .deb into a dpkg root of its own, run under qemu; the machine's own RPM
# into an rpm root of its own.  Then autopkgtest runs the package's own
# test, every case of the driver, on the installed .deb, in a Debian root
# of the machine's release with a terminal.  Needs root, qemu-user, rpm,
# mmdebstrap.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath -- "$1")
tmp=$(mktemp -d)
installed=false
cleanup() {
    if $installed && dpkg-query -W broj >/dev/null 2>&1; then
        apt-get purge -qq -y -o DPkg::Lock::Timeout=300 broj >/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
# apt's own user reaches into it.
chmod a+x "$tmp"
fail() {
    echo "tests/ci/packages.sh: $*" >&2
    exit 1
}
# plain BROJ [EMULATOR]: the driver's plain case on an installed BROJ.
plain() {
    (cd "$tmp" && sh "$source/tests/broj.sh" ${2:+--emulator "$2"} "$1" plain)
}
dsc=$(cd "$dist" && echo broj_*.dsc)
architecture=$(dpkg --print-architecture)
deb=${dsc%.dsc}_$architecture.deb
# The RPM's version and release are the Debian package's.
debian_version=${dsc#broj_} debian_version=${debian_version%.dsc}
rpm=broj-$debian_version.$(rpm --eval '%{_arch}').rpm

# The .deb, installed as the README tells, run and purged without a trace.
if dpkg-query -W broj >/dev/null 2>&1; then
    fail "broj is installed on this machine already; remove it to test the package's install"
fi
installed=true
cp "$dist/$deb" "$tmp/"
apt-get install -qq -y -o DPkg::Lock::Timeout=300 "$tmp/$deb" >/dev/null
dpkg -L broj >"$tmp/files"
plain /usr/bin/broj
grep -qx /usr/share/man/man1/broj.1.gz "$tmp/files" || fail "$deb has no man page"
apt-get purge -qq -y -o DPkg::Lock::Timeout=300 broj >/dev/null
while read -r path; do
    [[ $path == /. ]] && continue
    if [[ -f $path || -L $path ]] ||
        { [[ -d $path ]] && ! dpkg -S "$path" >/dev/null 2>&1; }; then
        fail "apt-get purge broj left $path"
    fi
done <"$tmp/files"

# A foreign package, installed into a root of its own and run under qemu.
root=$tmp/dpkg-root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --add-architecture arm64
dpkg --root="$root" -i "$dist/${dsc%.dsc}_arm64.deb" >/dev/null
plain "$root/usr/bin/broj" "qemu-aarch64 -L /usr/aarch64-linux-gnu"

# The RPM, installed into a root of its own, run, and erased without a
# trace: neither a file nor a path that it owned is left.  Debian 12's rpm
# asks for --force-debian to install and erase without a word of warning;
# later ones know no such option.
root=$tmp/rpm-root
rpm --root "$root" --initdb
rpm --help >"$tmp/rpm-help"
force=()
if grep -q -- --force-debian "$tmp/rpm-help"; then
    force=(--force-debian)
fi
rpm --root "$root" -i "${force[@]}" "$dist/$rpm"
rpm --root "$root" -ql broj >"$tmp/rpm-files"
plain "$root/usr/bin/broj"
rpm --root "$root" -e "${force[@]}" broj
left=$(find "$root" -type f ! -path "$root/root/.rpmdb/*" ! -path '*/lib/rpm/*' ! -path '*/sysimage/rpm/*')
while read -r path; do
    if [[ -e $root$path || -L $root$path ]]; then left+=$'\n'$path; fi
done <"$tmp/rpm-files"
[[ -z $left ]] || fail "rpm -e broj left:$left"

# autopkgtest, in a root of the machine's release, whose /dev has the
# machine's terminals for the case at a terminal.  A case that skips
# fails there.
root=$tmp/autopkgtest-root
# shellcheck source=/dev/null # the machine's
"$source/tests/ci/root.sh" make "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$root"
mkdir "$root/srv/broj"
cp "$dist/$dsc" "$dist/$deb" "$dist"/broj_*.orig.tar.gz "$dist"/broj_*.debian.tar.* "$root/srv/broj/"
"$source/tests/ci/root.sh" run "$root" apt-get install -qq -y --no-install-recommends autopkgtest >/dev/null
"$source/tests/ci/root.sh" run "$root" autopkgtest --quiet "/srv/broj/$deb" "/srv/broj/$dsc" -- null >"$tmp/autopkgtest.log" 2>&1 || {
    cat "$tmp/autopkgtest.log"
    fail "autopkgtest failed on $deb"
}
grep -E '^cases +PASS' "$tmp/autopkgtest.log" || { cat "$tmp/autopkgtest.log"; fail "autopkgtest ran no cases"; }
echo "tests/ci/packages.sh: $deb, the arm64 .deb and $rpm install, run and go again, and autopkgtest passes"
