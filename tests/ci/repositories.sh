#!/usr/bin/env bash
# usage: tests/ci/repositories.sh DIST KEYID
#
# Installs broj from the repositories of the release in DIST, signed with
# KEYID of the keyring that GNUPGHOME names, as their users would: the
# README's apt line and doc/dnf.md's .repo file, pointed at the
# repositories served over HTTP on the loopback.  apt, in a Debian root of
# its own, installs broj, runs it and purges it, does the same with the
# arm64 package under qemu, and refuses a Release changed after it was
# signed; dnf, in a root of its own, installs, runs and removes it.  Then the next release,
# signed with the same key and served in the same place, must come with
# apt-get upgrade and a plain dnf upgrade, the README's removal must
# leave apt no broj to install, and doc/dnf.md's nothing of the
# repository in dnf's cache.  Needs root, mmdebstrap, dnf, python3 and
# qemu-aarch64.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath -- "$1")
key=$2
fail() {
    echo "tests/ci/repositories.sh: $*" >&2
    exit 1
}
command -v qemu-aarch64 >/dev/null || fail "there is no qemu-aarch64 to run the arm64 package with"
tmp=$(mktemp -d)
# shellcheck source=tests/ci/http.sh
source "$source/tests/ci/http.sh"
cleanup() {
    http_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
read -r version _ revision < <(cmake -P "$source/release/changelog.cmake")
keyring=$dist/broj-archive-keyring.gpg
# plain BROJ [EMULATOR]: the driver's plain case on an installed BROJ.
plain() {
    (cd "$tmp" && sh "$source/tests/broj.sh" ${2:+--emulator "$2"} "$1" plain)
}

# Over file: apt reads the uncompressed index, and over HTTP the
# compressed one, as from any real server.
served=$tmp/served
mkdir "$served"
http_serve "$served" "$tmp"
# serve DIST: serves the repositories of the release in DIST.
serve() {
    rm -rf "$served/apt" "$served/rpm" && cp -a "$1/apt" "$1/rpm" "$served/"
}
serve "$dist"

# apt, in a root of the machine's own release.
root=$tmp/apt-root
# shellcheck source=/dev/null # the machine's
"$source/tests/ci/root.sh" make "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$root"
install -m 644 "$keyring" "$root/usr/share/keyrings/"
sed -n "s|^    echo '\(deb \[signed-by=.*\) https://example.org/broj/apt stable main'.*|\1 $url/apt stable main|p" \
    "$source/README.md" >"$root/etc/apt/sources.list.d/broj.list"
grep -q stable "$root/etc/apt/sources.list.d/broj.list" || fail "the README has no apt line for the repository"
root_run() { "$source/tests/ci/root.sh" run "$root" "$@"; }
apt_get() { root_run apt-get -qq -o DPkg::Lock::Timeout=300 "$@"; }
apt_get update
architecture=$(root_run dpkg --print-architecture)
grep -Eq "\"GET /apt/dists/stable/main/binary-$architecture/[^ ]+ HTTP/[0-9.]+\" 200 " "$tmp/server.log" ||
    fail "apt-get update fetched no index of $architecture from $url"
apt_get install -y broj >/dev/null
plain "$root/usr/bin/broj"
apt_get purge -y broj >/dev/null
[[ ! -e $root/usr/bin/broj ]] || fail "apt-get purge broj left /usr/bin/broj"

# Another architecture's package, run with the root's own libraries under
# qemu, and purged with its architecture.
root_run dpkg --add-architecture arm64
apt_get update
apt_get install -y broj:arm64 >/dev/null
plain "$root/usr/bin/broj" "qemu-aarch64 -L $root"
apt_get purge -y broj:arm64 >/dev/null
[[ ! -e $root/usr/bin/broj ]] || fail "apt-get purge broj:arm64 left /usr/bin/broj"
root_run dpkg --remove-architecture arm64

sed -i 's/^Label: broj$/Label: broj, changed/' "$served/apt/dists/stable/Release" \
    "$served/apt/dists/stable/InRelease"
# apt keeps the indexes it had, and only warns, unless warnings are errors.
if apt_get update --error-on=any 2>/dev/null ||
    grep -qs 'broj, changed' "$root"/var/lib/apt/lists/127.0.0.1*_apt_dists_stable_*Release; then
    fail "apt-get update takes a Release changed after it was signed"
fi
serve "$dist"
apt_get update
apt_get install -y broj >/dev/null

# dnf, into a root of its own.
repos=$tmp/repos.d
mkdir "$repos"
sed -n '/^    \[broj\]$/,/^$/s/^    //p' "$source/doc/dnf.md" |
    sed "s|^baseurl=.*|baseurl=$url/rpm|; s|^gpgkey=.*|gpgkey=file://$keyring|" >"$repos/broj.repo"
grep -qx 'repo_gpgcheck=1' "$repos/broj.repo" || fail "doc/dnf.md has no dnf repository with repo_gpgcheck=1"
grep -qx 'gpgcheck=1' "$repos/broj.repo" || fail "doc/dnf.md has no dnf repository with gpgcheck=1"
dnf_root() {
    command dnf -y -q --installroot "$tmp/dnf-root" --setopt=reposdir="$repos" --releasever=1 "$@" >/dev/null
}
dnf_root install broj
plain "$tmp/dnf-root/usr/bin/broj"
dnf_root remove broj
[[ ! -e $tmp/dnf-root/usr/bin/broj ]] || fail "dnf remove broj left /usr/bin/broj"
dnf_root install broj

# The next release, served in place of this one.
next=$("$source/tests/ci/next.sh" "$source" "$tmp/next" "$key" "<+0530>-5:30" default windows)
serve "$tmp/next/dist"
apt_get update
apt_get upgrade -y >/dev/null
# shellcheck disable=SC2016 # dpkg-query's field
upgraded=$(root_run dpkg-query -W -f '${Version}' broj)
[[ $upgraded == "$next-$revision" ]] || fail "apt-get upgrade left broj $upgraded, not $next-$revision"

# The README's removal of broj, the repository and its key, each command
# as root, with yes for an answer.
sed -n '/its key again:$/,/^[^ ]/s/^    sudo //p' "$source/README.md" >"$tmp/remove"
[[ -s $tmp/remove ]] || fail "the README does not say how to remove the apt repository"
echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/yes"
while read -r command; do
    root_run sh -c "$command" >/dev/null 2>&1 </dev/null || fail "the README's $command fails"
done <"$tmp/remove"
[[ ! -e $root/usr/bin/broj ]] || fail "the README's removal leaves /usr/bin/broj"
if root_run apt-cache show broj >/dev/null 2>&1; then
    fail "after the README's removal, apt still knows broj"
fi

# Without --refresh: the .repo file's metadata_expire brings the new
# index, as doc/dnf.md says.
dnf_root upgrade broj
upgraded=$(rpm --root "$tmp/dnf-root" -q --qf '%{VERSION}' broj)
[[ $upgraded == "$next" ]] || fail "dnf upgrade left broj $upgraded, not $next"

# doc/dnf.md's removal of broj and of dnf's cache of the repository, in
# the dnf root, leaves nothing of the repository in the cache.
dnf_root remove broj
cache=$(sed -n 's|^    sudo rm -rf \(/var/cache/dnf/.*\)|\1|p' "$source/doc/dnf.md")
[[ -n $cache ]] || fail "doc/dnf.md does not say how to remove dnf's cache of the repository"
(cd "$tmp/dnf-root" && sh -c "rm -rf .${cache// \// .\/}")
left=$(cd "$tmp/dnf-root" && find var/cache/dnf -name 'broj*')
[[ -z $left ]] || fail "doc/dnf.md's removal leaves in dnf's cache:"$'\n'"$left"
echo "tests/ci/repositories.sh: apt and dnf install broj $version from the repositories, upgrade it to $next and remove it, apt with its repository and dnf with its cache"
