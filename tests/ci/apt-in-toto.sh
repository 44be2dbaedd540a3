#!/usr/bin/env bash
# usage: tests/ci/apt-in-toto.sh DIST KEYID RELEASE
#
# Installs broj from the apt repository of the release in DIST with
# apt-transport-in-toto, as doc/provenance.md says a user sets it up, in
# a bare Debian RELEASE root (bookworm, say): the repository and the
# release's in-toto metadata served over HTTP on the loopback, its
# apt.layout, the release key and the rebuilders' URLs.  apt must install
# broj, which then runs.  Then the machine's .deb is packed again with
# another flag of dpkg-deb and the repository published and signed again
# with KEYID, of the keyring that GNUPGHOME names, consistently, as a
# faulty release would: apt must refuse that .deb, since no rebuilder
# built it.  Exits 77 where RELEASE has no apt-transport-in-toto.  Needs
# root and mmdebstrap.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath -- "$1")
key=$2 release=$3
fail() {
    echo "tests/ci/apt-in-toto.sh: $*" >&2
    exit 1
}
tmp=$(mktemp -d)
# shellcheck source=tests/ci/http.sh
source "$source/tests/ci/http.sh"
cleanup() {
    http_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
read -r version epoch revision < <(cmake -P "$source/release/changelog.cmake")

served=$tmp/served
mkdir "$served"
cp -a "$dist/apt" "$dist/in-toto" "$served/"
http_serve "$served" "$tmp"

root=$tmp/root
"$source/tests/ci/root.sh" make "$release" "$root"
root_run() { "$source/tests/ci/root.sh" run "$root" "$@"; }
apt_get() { root_run apt-get -qq -o DPkg::Lock::Timeout=300 "$@"; }
if [[ -z $(root_run apt-cache --names-only search '^apt-transport-in-toto$') ]]; then
    echo "SKIP Debian $release has no apt-transport-in-toto"
    exit 77
fi
apt_get install -y --no-install-recommends apt-transport-in-toto >/dev/null

# The user's setup, as doc/provenance.md gives it.
install -m 644 "$dist/broj-archive-keyring.gpg" "$root/usr/share/keyrings/"
mkdir -m 700 "$root/etc/intoto/broj-keys"
gpg --homedir "$root/etc/intoto/broj-keys" --batch --quiet --import "$dist/broj-archive-keyring.gpg"
install -m 644 "$dist/in-toto/apt.layout" "$root/etc/intoto/broj.layout"
# The release key's fingerprint, and each rebuilder URL, the folders that
# hold sources/.
fingerprint=$(gpg --homedir "$root/etc/intoto/broj-keys" --batch --with-colons --list-keys |
    awk -F: '$1 == "fpr" { print $10; exit }')
rebuilders=$(cd "$dist/in-toto" && find rebuilders -mindepth 1 -maxdepth 1 -type d -printf "    \"$url/in-toto/%p\";\n")
[[ -n $rebuilders ]] || fail "$dist has no rebuilder's links"
cat >"$root/etc/apt/apt.conf.d/intoto-broj" <<EOF
#clear APT::Intoto;
APT::Intoto {
  LogLevel {"20"};
  Rebuilders {
$rebuilders
  };
  GPGHomedir {"/etc/intoto/broj-keys"};
  Layout {"/etc/intoto/broj.layout"};
  Keyids { "$fingerprint"; };
};
EOF
# The method runs as apt's own user, which must read the keyring.
chmod -R a+rX "$root/etc/intoto/broj-keys"
echo "deb [signed-by=/usr/share/keyrings/broj-archive-keyring.gpg] ${url/http:/intoto:}/apt stable main" \
    >"$root/etc/apt/sources.list.d/broj.list"

# update: apt-get update, whose method says what it does not verify.
update() {
    apt_get update >"$tmp/update.log" 2>&1 || {
        cat "$tmp/update.log"
        fail "apt-get update failed"
    }
}
update
apt_get install -y broj >"$tmp/install.log" 2>&1 || {
    cat "$tmp/install.log"
    fail "apt with the intoto transport does not install broj, which its rebuilders built"
}
grep -q "In-toto verification for '.*broj_${version}-${revision}_.*\.deb' passed" "$tmp/install.log" ||
    fail "apt installed broj without in-toto's verification: $(cat "$tmp/install.log")"
(cd "$tmp" && sh "$source/tests/broj.sh" "$root/usr/bin/broj" plain)
apt_get purge -y broj >/dev/null
echo "PASS apt-transport-in-toto on $release installs broj, which its rebuilders built"

# The machine's .deb packed again with another flag, gzip's compression,
# and the repository published and signed again, all consistent but for
# the rebuilders.
architecture=$(root_run dpkg --print-architecture)
deb=broj_${version}-${revision}_$architecture.deb
mkdir "$tmp/other"
cp -a "$dist"/. "$tmp/other/"
dpkg-deb --raw-extract "$dist/$deb" "$tmp/deb"
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zgzip --build "$tmp/deb" "$tmp/other/$deb" >/dev/null
cmp -s "$dist/$deb" "$tmp/other/$deb" && fail "packing $deb with -Zgzip gave the same bytes"
"$source/release/publish" --sign "$key" "$tmp/other" >/dev/null
rm -rf "$served/apt" && cp -a "$tmp/other/apt" "$served/"
update
# A user who never fetched the good one: apt takes a .deb of its cache
# whose size is the index's without fetching it, and so without the
# transport, which verifies only what it fetches.
apt_get clean
if apt_get install -y broj >"$tmp/refused.log" 2>&1; then
    cat "$tmp/refused.log"
    fail "apt with the intoto transport installed a $deb that no rebuilder built"
fi
grep -q "In-toto verification for '.*$deb' failed" "$tmp/refused.log" || {
    cat "$tmp/refused.log"
    fail "apt refused $deb, but not for in-toto's reason"
}
[[ ! -e $root/usr/bin/broj ]] || fail "apt refused $deb but left /usr/bin/broj"
echo "PASS apt-transport-in-toto on $release refuses a $deb that no rebuilder built"
