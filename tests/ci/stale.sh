#!/usr/bin/env bash
# usage: tests/ci/stale.sh
#
# The release stops where broj would link a library that its archive has
# a newer version of.  arm64 is built with its cross compiler's own
# copies of the libraries, which are older than arm64's own in the
# archive, and release/static-parts --stale must then fail, naming them;
# and the release's own build of arm64, made with the root of arm64's own
# that release/sysroot made in build-release/sysroot, it must take.
# Either link's map must show where libc.a came from.  Runs once the
# release is made.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "tests/ci/stale.sh: $*" >&2
    exit 1
}
read -r arch triplet _ < <(cmake -P "$source/release/architectures.cmake" | grep '^arm64 ')
cross=$(LC_ALL=C apt-cache policy "libc6-dev-$arch-cross" | awk '$1 == "Installed:" { print $2 }')
own=$(LC_ALL=C apt-cache policy "libc6-dev:$arch" | awk '$1 == "Candidate:" { print $2 }')
if [[ -z $own || $own == "(none)" || -z $cross || $cross == "(none)" ]]; then
    echo "tests/ci/stale.sh: skipped: apt knows no libc6-dev:$arch, or libc6-dev-$arch-cross is not installed" >&2
    exit 77
fi
if ! dpkg --compare-versions "${cross%cross*}" lt "$own"; then
    echo "tests/ci/stale.sh: skipped: the cross compiler's glibc, $cross, is not older than libc6-dev:$arch, $own" >&2
    exit 77
fi

# libc MAP: the libc.a that the link of MAP took.
libc() {
    realpath -- "$(grep -m1 -o '^/[^ (]*/libc\.a' "$1")"
}

# Without a root, whatever BROJ_SYSROOTS the caller has.
(cd "$source" && BROJ_SYSROOTS='' cmake --preset "$arch" -B "$tmp/copies" -DBUILD_TESTING=OFF >/dev/null &&
    cmake --build "$tmp/copies" >/dev/null) || fail "building $arch with its cross compiler's copies failed"
[[ $(libc "$tmp/copies/broj.map") == /usr/$triplet/* ]] ||
    fail "without a root, $(libc "$tmp/copies/broj.map") was linked, not the cross compiler's copy"
if said=$("$source/release/static-parts" --stale "$triplet-g++" "$tmp/copies/broj.map" 2>&1); then
    fail "--stale takes libc6-dev-$arch-cross $cross, where the archive has libc6-dev:$arch $own"
fi
[[ $said == *"libc6-dev-$arch-cross, which holds "*", where the archive has libc6-dev:$arch $own"* ]] ||
    fail "--stale does not name libc6-dev-$arch-cross and libc6-dev:$arch: $said"

released=$source/build-release/$arch/broj.map
[[ -f $released ]] || fail "there is no $released: make the release first"
[[ $(libc "$released") == "$source/build-release/sysroot/$arch/usr/lib/$triplet/libc.a" ]] ||
    fail "with a root, $(libc "$released") was linked"
"$source/release/static-parts" --stale "$triplet-g++" "$released" ||
    fail "--stale refuses the archive's own libraries"
parts=$("$source/release/static-parts" "$triplet-g++" "$released")
grep -q "^libc6-dev $own glibc $own glibc $own " <<<"$parts" ||
    fail "the parts of the build with a root do not name libc6-dev $own: $parts"
echo "tests/ci/stale.sh: $arch's cross copies are refused, and its own libraries linked and taken"
