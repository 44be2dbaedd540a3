#!/usr/bin/env bash
# usage: tests/ci/without-dpkg.sh DIST ROOT
#
# Builds broj's RPMs as a machine with rpm but no dpkg would, from what
# the release in DIST publishes: makes in ROOT a Debian root of this
# machine's release with rpm, cmake, g++, make and what the cases need,
# hides dpkg, dpkg-query and dpkg-architecture there, and in it reads the
# source tarball's spec with rpmspec -q and builds with rpmbuild -ta
# --nodeps, rpmbuild --rebuild --nodeps of the source RPM and, with the
# notice then read from the toolchain, rpmbuild --rebuild --nodeps --with
# static.  Each must run every case, and the RPM's License must name
# broj's MIT licence, the LGPL and GCC's runtime exception.  Needs root.
set -euo pipefail
dist=$(realpath -- "$1") root=$2
here=$(dirname "$0")
# shellcheck source=/dev/null # the machine's
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The source packages, taken at once: the root takes a while to make.
srpm=$(cd "$dist" && echo broj-*.src.rpm)
version=$(rpm -qp --nosignature --qf '%{VERSION}' "$dist/$srpm")
sources=$(mktemp -d)
trap 'rm -rf "$sources"' EXIT
cp "$dist/$srpm" "$dist/broj-$version.tar.gz" "$sources/"
"$here/root.sh" make "$release" "$root" >/dev/null
cp -r "$sources" "$root/dist"
# shellcheck disable=SC2016 # the root's script
"$here/root.sh" run "$root" bash -c '
    set -euo pipefail
    DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends \
        rpm cmake g++ make strace locales libc-l10n man-db groff-base dpkg-dev >/dev/null
    for tool in dpkg dpkg-query dpkg-architecture; do
        mv "$(command -v "$tool")" /root/
    done
    ! command -v dpkg dpkg-query dpkg-architecture
    cd /dist
    srpm=$1 tarball=$2
    failed=0
    # build NAME RPMBUILD-ARGUMENT...: rpmbuild, in a folder of its own.
    build() {
        local name=$1 license
        shift
        if ! rpmbuild --define "_topdir /build/$name" "$@" >"/build/$name.log" 2>&1; then
            tail -n 30 "/build/$name.log"
            echo "FAIL rpmbuild $* without dpkg"
            return 1
        fi
        grep -q "^100% tests passed" "/build/$name.log" || {
            echo "FAIL rpmbuild $* without dpkg ran no cases"
            return 1
        }
        license=$(rpm -qp --qf "%{LICENSE}" /build/"$name"/RPMS/*/broj-[0-9]*.rpm)
        [[ $license == *MIT* && $license == *LGPL-* && $license == *"WITH GCC-exception-"* ]] || {
            echo "FAIL rpmbuild $* without dpkg gives the License $license"
            return 1
        }
        echo "PASS rpmbuild $* without dpkg, every case run, License $license"
    }
    mkdir /build /build/source
    tar -xzf "$tarball" -C /build/source
    if rpmspec -q --qf "%{NAME} %{VERSION}-%{RELEASE} %{LICENSE}\n" /build/source/*/packaging/broj.spec; then
        echo "PASS rpmspec -q packaging/broj.spec without dpkg"
    else
        echo "FAIL rpmspec -q packaging/broj.spec without dpkg"
        failed=1
    fi
    build ta -ta --nodeps "$tarball" & ta=$!
    build rebuild --rebuild --nodeps "$srpm" & rebuild=$!
    build static --rebuild --nodeps --with static "$srpm" & static=$!
    for job in $ta $rebuild $static; do
        wait "$job" || failed=1
    done
    exit $failed
' _ "$srpm" "broj-$version.tar.gz"
